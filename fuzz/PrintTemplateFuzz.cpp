#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/vb/TextFile.h"
#include "printing/TagFilling.h"

// Print templates are files an administrator may edit, and the values put
// into them come from items, accounts and the host. The input is a value,
// a NUL, then a template (without a NUL, all template and an empty value).
// Whatever both hold, filling never crashes or hangs, and no value adds
// markup to the page: every "<" in the page stands in the template, or
// begins a line break or the font line the filling itself writes.

namespace {

// A run's work folder, named after its process.
constexpr std::string_view kFolderPrefix = "keldor-template-fuzz-";

// A folder a run left behind: libFuzzer leaves through _Exit after a crash,
// a timeout or running out of memory, and no exit handler runs then.
bool left_behind(const std::filesystem::path& folder)
{
    const std::string name = folder.filename().string();
    if (name.rfind(kFolderPrefix, 0) != 0 || name.size() == kFolderPrefix.size())
        return false;
    const std::string pid = name.substr(kFolderPrefix.size());
    if (pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return ::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH;
}

void remove_left_behind(const std::filesystem::path& base)
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(base, ignored))
        if (left_behind(entry.path()))
            std::filesystem::remove_all(entry.path(), ignored);
}

std::string make_work_folder()
{
    const std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    remove_left_behind(base);
    const std::string made = base + "/" + std::string(kFolderPrefix) + std::to_string(::getpid());
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
    if (::mkdir(made.c_str(), 0700) != 0)
        std::abort();
    return made;
}

void remove_work_folder();

// In memory where the system offers it: the folder is made once a run and
// removed when the run ends (the handler is set once the name is made, so
// that it runs while the name still stands); what runs that crashed left
// goes first.
const std::string& work_folder()
{
    static const std::string folder = make_work_folder();
    static const bool removed_at_exit = std::atexit(remove_work_folder) == 0;
    (void)removed_at_exit;
    return folder;
}

void remove_work_folder()
{
    std::error_code ignored;
    std::filesystem::remove_all(work_folder(), ignored);
}

const std::string& template_path()
{
    static const std::string path = work_folder() + "/tblpnt.htm";
    return path;
}

const std::string& page_path()
{
    static const std::string path = work_folder() + "/page.htm";
    return path;
}

std::vector<printing::ReplacementTag> rules_for(const std::string& value)
{
    using printing::ReplacementTag;
    using printing::TagKind;
    using printing::ValueForm;
    ReplacementTag table { std::string(printing::kReportTableTag), TagKind::Inline, "" };
    table.write_value = [value](printing::PageSink& out, int) {
        out.write("<TABLE><TR><TD>");
        out.write(printing::HtmlTextLines(value));
        out.write("</TD></TR></TABLE>");
    };
    table.form = ValueForm::Html;
    return {
        { "_F01!", TagKind::Inline, value },
        { "_F07!", TagKind::Masked, value, true },
        { "_F08!", TagKind::Masked, value, false },
        { "_F29!", TagKind::Inline, value, true, {}, ValueForm::TextLines },
        { "_F39!", TagKind::Inline, value, true, {}, ValueForm::TextLines },
        { "_F44!", TagKind::WholeLine, value },
        { "_F97!", TagKind::HierarchyText, value },
        { std::string(printing::kUserTag), TagKind::Inline, value },
        { std::string(printing::kHierarchyTitleTag), TagKind::Inline, value },
        { std::string(printing::kHeaderPictureTag), TagKind::HeaderPicture, value, true },
        table,
    };
}

std::size_t count_of(std::string_view text, std::string_view piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string value(nul == std::string_view::npos ? std::string_view() : input.substr(0, nul));
    const std::string_view template_bytes = nul == std::string_view::npos ? input : input.substr(nul + 1);
    std::ofstream(template_path(), std::ios::binary | std::ios::trunc) << template_bytes;

    {
        vb::TextFileReader reader(template_path(), vb::LineEnds::Cr);
        vb::TextFileWriter page(page_path());
        printing::FillTemplateLines(reader, rules_for(value), page);
        page.close();
    }
    std::ifstream written(page_path(), std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    const std::size_t page_markup = count_of(page, "<") - count_of(page, "<br>") - count_of(page, "<FONT ")
        - count_of(page, "<TABLE>") - count_of(page, "<TR>") - count_of(page, "<TD>") - count_of(page, "</T");
    if (page_markup > count_of(template_bytes, "<"))
        std::abort();
    return 0;
}
