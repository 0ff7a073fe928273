#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/TextFile.h"
#include "transfer/ExportLines.h"
#include "transfer/ImportLines.h"

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

bool holds_control_character(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return true;
    return false;
}

// What the import makes of one line in one mode: the fields, the
// identifier and the refusal never disagree, and a line that is not
// refused holds nothing the store or the files written later cannot carry.
void check_line(std::string_view line, transfer::ImportMode mode)
{
    const bool items = mode == transfer::ImportMode::Items;
    const std::vector<std::string> fields = transfer::ImportFields(line, mode);
    check(fields.size() == static_cast<std::size_t>(items ? transfer::kEquipmentFields : transfer::kTemplateFields));
    const std::string identifier = transfer::ImportIdentifier(line, mode);
    const std::string reason = transfer::RefusalOf(line, mode);
    check(transfer::RefusalEntry(7, reason).starts_with("Line 7 cannot be imported because "));
    if (!reason.empty())
        return;
    check(!identifier.empty() && identifier.find(':') == std::string::npos);
    check(identifier == fields[items ? 0 : 1]);
    const int separators = transfer::CountSeparators(line);
    check(items ? separators == transfer::kEquipmentFields - 1 : separators >= transfer::kTemplateFields - 1);
    for (const std::string& field : fields)
        check(!holds_control_character(field));
}

void check_both_modes(std::string_view line)
{
    check_line(line, transfer::ImportMode::Items);
    check_line(line, transfer::ImportMode::Templates);
}

// The file each input is written to, removed when the fuzzer ends.
struct ScratchFile {
    std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("keldor-import-fuzz-" + std::to_string(::getpid()) + ".txt");
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

}

// An import file is whatever a user hands over. Read as the import reads it
// (Windows-1252, lines ended by CR), every line is cut, identified and
// checked in both modes without a crash, a hang or a disagreement; the raw
// bytes, read as a line of their own, are too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFile scratch;
    const std::string path = scratch.path.string();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check_both_modes(bytes);

    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));
    try {
        vb::TextFileReader file(path, vb::LineEnds::Cr);
        for (std::string line; file.read_line(line);) {
            check(line.find('\r') == std::string::npos);
            check_both_modes(line);
        }
    } catch (const vb::Error&) {
        std::abort(); // the file was just written: it must read
    }
    return 0;
}
