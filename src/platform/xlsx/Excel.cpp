#include "platform/xlsx/Excel.h"

#include "platform/xlsx/SheetWriter.h"
#include "platform/xlsx/WorkbookCopy.h"

#include "platform/com/ComObject.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/ReplacingFile.h"
#include "platform/vb/StoredNumbers.h"
#include "platform/vb/Utf8.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace xlsx {

namespace {

constexpr long kApplicationError = 1004;  // what the spreadsheet raises for a bad range
constexpr long kObjectNotSet = 91;
constexpr const char* kSource = "Excel";

std::string& folder_override()
{
    static std::string folder;
    return folder;
}

// The characters a cell shows, for the width of its column.
long shown_length(const CellValue& cell)
{
    if (cell.is_number)
        return vb::utf8::length(vb::text_of(vb::Variant(cell.number)));
    const bool ascii = std::all_of(cell.text.begin(), cell.text.end(),
        [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    return ascii ? static_cast<long>(cell.text.size()) : vb::utf8::length(cell.text);
}

// A value read the way a spreadsheet takes a typed entry, but for what a
// spreadsheet would guess at: a text becomes a number only when it is one
// in the stored form without doubt and the cell gives its digits back, so
// "1,5" (one and a half to the user who typed it) and "1,5E3" stay text
// rather than become 15 and 1500, and "007" rather than become 7.
CellValue typed_entry(const vb::Variant& value)
{
    CellValue cell;
    if (value.is_number()) {
        cell.is_number = true;
        cell.number = vb::CDbl(value);
        return cell;
    }
    if (!value.is_string())
        return typed_entry(vb::Variant(vb::text_of(value)));
    const std::string& text = value.text();
    if (text.starts_with('\''))
        cell.text.assign(text, 1);
    else if (const std::optional<double> number = vb::read_cell_number(text)) {
        cell.is_number = true;
        cell.number = *number;
    } else
        cell.text = text;
    return cell;
}

void check_cell(int row, int col)
{
    if (row < 1 || col < 1 || row > 1048576 || col > 16384)
        vb::raise(kApplicationError, "Application-defined or object-defined error", kSource);
}

// A title as a file name: no separators, control characters or the
// characters a Windows desktop refuses, no leading or trailing blanks or
// dots, and not longer than a file system takes with the time added.
std::string file_name_part(const std::string& title)
{
    std::string name;
    for (const char ch : title) {
        const auto code = static_cast<unsigned char>(ch);
        name += code < 0x20 || std::string_view("/\\:*?\"<>|").find(ch) != std::string_view::npos ? '_' : ch;
    }
    const auto first = name.find_first_not_of(" .");
    if (first == std::string::npos)
        return "report";
    name = name.substr(first, name.find_last_not_of(" .") - first + 1);
    constexpr std::size_t kLongest = 180; // bytes, leaving room for the time and a number
    if (name.size() > kLongest) {
        std::size_t cut = kLongest;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut; // never inside a character
        name.resize(cut);
    }
    return name;
}

// Where the library writes a sheet before it is copied whole into its file
// (beside it, so that a kill leaves it where the next save sweeps).
constexpr const char* kScratchName = ".being-written.xlsx";
// What a workbook saved under a fresh name is written as before it takes
// that name.
constexpr const char* kSavingName = ".being-saved.xlsx";

// The share of a save that closing the library's file takes; copying it
// (unpacking, emptying the stand-ins, packing again) takes the rest.
constexpr double kClosingShare = 0.6;

}

// What a sheet written as set holds: the library's file and writer, and
// the last row written.
struct Worksheet::Stream {
    explicit Stream(const std::string& folder)
        : folder(folder)
        , scratch((std::filesystem::path(folder) / kScratchName).string())
    {
    }
    std::string folder;
    vb::ReplacingFile scratch; // never committed: removed with the stream
    std::unique_ptr<SheetWriter> writer; // from the first cell
    int last_row = 0;
    bool saved = false;
};

Worksheet::Worksheet() = default;
Worksheet::~Worksheet() = default;
Worksheet::Worksheet(Worksheet&&) noexcept = default;
Worksheet& Worksheet::operator=(Worksheet&&) noexcept = default;

std::unique_ptr<Worksheet> Worksheet::written_as_set(const std::string& folder)
{
    auto sheet = std::make_unique<Worksheet>();
    try {
        sheet->m_stream = std::make_unique<Stream>(folder);
    } catch (const vb::Error& e) {
        const int error_number = e.number() == vb::errc::kDiskFull ? ENOSPC : 0;
        vb::raise_write_error(
            error_number, kApplicationError, "Cannot create the workbook file in " + folder + ": " + e.description(), kSource);
    }
    return sheet;
}

void Worksheet::set_cell(int row, int col, const vb::Variant& value)
{
    check_cell(row, col);
    store(row, col, typed_entry(value));
}

void Worksheet::set_number(int row, int col, double number)
{
    check_cell(row, col);
    store(row, col, CellValue { true, number, {} });
}

void Worksheet::set_text(int row, int col, std::string text)
{
    check_cell(row, col);
    store(row, col, CellValue { false, 0, std::move(text) });
}

void Worksheet::store(int row, int col, CellValue value)
{
    if (!m_stream) {
        place(row, col) = std::move(value);
        m_longest.reset();
        return;
    }
    stream_writer().write(row, col, value);
    m_stream->last_row = row;
    m_last_col = std::max(m_last_col, col);
    // The cells are gone once written: the longest texts are kept as they go.
    std::vector<long>& longest = m_longest ? *m_longest : m_longest.emplace();
    if (longest.size() < static_cast<std::size_t>(col))
        longest.resize(static_cast<std::size_t>(col), 0);
    long& column = longest[static_cast<std::size_t>(col - 1)];
    column = std::max(column, shown_length(value));
}

CellValue& Worksheet::place(int row, int col)
{
    if (static_cast<std::size_t>(row) > m_rows.size())
        m_rows.resize(static_cast<std::size_t>(row));
    Row& cells = m_rows[static_cast<std::size_t>(row - 1)];
    m_last_col = std::max(m_last_col, col);
    if (cells.empty() && row > 1)
        cells.reserve(m_rows[static_cast<std::size_t>(row - 2)].size()); // rows tend to be alike
    if (cells.empty() || cells.back().col < col) {
        cells.push_back({ col, {} });
        return cells.back().value;
    }
    auto it = std::lower_bound(cells.begin(), cells.end(), col,
        [](const PlacedCell& placed, int wanted) { return placed.col < wanted; });
    if (it->col != col)
        it = cells.insert(it, { col, {} });
    return it->value;
}

const CellValue* Worksheet::cell(int row, int col) const
{
    if (row < 1 || static_cast<std::size_t>(row) > m_rows.size())
        return nullptr;
    const Row& cells = m_rows[static_cast<std::size_t>(row - 1)];
    auto it = std::lower_bound(cells.begin(), cells.end(), col,
        [](const PlacedCell& placed, int wanted) { return placed.col < wanted; });
    return it == cells.end() || it->col != col ? nullptr : &it->value;
}

int Worksheet::last_row() const { return m_stream ? m_stream->last_row : static_cast<int>(m_rows.size()); }

int Worksheet::last_col() const { return m_last_col; }

void Worksheet::autofit_column(int col)
{
    if (!m_longest) {
        m_longest.emplace(static_cast<std::size_t>(m_last_col), 0);
        for (const Row& cells : m_rows)
            for (const auto& [placed_col, cell] : cells) {
                long& longest = (*m_longest)[static_cast<std::size_t>(placed_col - 1)];
                longest = std::max(longest, shown_length(cell));
            }
    }
    const long longest = col >= 1 && col <= m_last_col ? (*m_longest)[static_cast<std::size_t>(col - 1)] : 0;
    m_widths[col] = longest == 0 ? kDefaultColumnWidth : static_cast<double>(longest) + 1.0;
}

double Worksheet::column_width(int col) const
{
    auto it = m_widths.find(col);
    return it == m_widths.end() ? kDefaultColumnWidth : it->second;
}

void Worksheet::set_bold(std::string_view range, bool bold)
{
    const CellRange r = ParseRange(range);
    check_look_can_change();
    if (bold)
        m_bold_range = r;
    else
        m_bold_range.reset();
}

void Worksheet::set_interior_color(std::string_view range, std::int32_t vb_color)
{
    const CellRange r = ParseRange(range);
    check_look_can_change();
    m_fill = std::make_pair(r, vb_color);
}

void Worksheet::auto_format(std::string_view first, std::string_view last, int format)
{
    const auto [r1, c1] = ParseCellName(first);
    const auto [r2, c2] = ParseCellName(last);
    check_look_can_change();
    m_auto_range = CellRange { std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2) };
    m_auto_format = format;
}

bool Worksheet::bold(int row, int col) const { return m_bold_range && m_bold_range->contains(row, col); }

std::int32_t Worksheet::interior_color(int row, int col) const
{
    return m_fill && m_fill->first.contains(row, col) ? m_fill->second : -1;
}

void Worksheet::check_look_can_change() const
{
    if (m_stream && m_stream->writer)
        vb::raise(kApplicationError, "The look of a sheet written as set is set before its first cell", kSource);
}

void Worksheet::save_as(const std::string& path)
{
    // The library writes the workbook by name; it writes it under the
    // temporary's name, which replaces the file only once complete.
    vb::ReplacingFile file(path);
    write_file(file.temporary(), path);
    file.commit();
}

std::string Worksheet::save_as_new(const std::string& folder, const std::string& title, std::time_t time)
{
    const std::string first = (std::filesystem::path(folder) / WorkbookFileName(title, time)).string();
    // Never committed: its temporary is linked under a free name. Made for a
    // name of the program's own, so that whatever stands under the first
    // free-looking name (a link, a device) has no say in where it is made.
    vb::ReplacingFile file((std::filesystem::path(folder) / kSavingName).string());
    write_file(file.temporary(), first);
    for (int copy = 1; copy <= 9999; ++copy) {
        const std::string path = (std::filesystem::path(folder) / WorkbookFileName(title, time, copy)).string();
        if (::link(file.temporary().c_str(), path.c_str()) == 0)
            return path;
        const int error = errno;
        if (error != EEXIST)
            vb::raise_write_error(
                error, kApplicationError, "Cannot save the workbook " + path + ": " + std::strerror(error), kSource);
    }
    vb::raise(kApplicationError, "Cannot save the workbook " + first + ": every copy's name is taken", kSource);
}

SheetLook Worksheet::look() const { return { m_bold_range, m_fill, m_auto_range }; }

SheetWriter& Worksheet::stream_writer()
{
    Stream& stream = *m_stream;
    if (stream.saved)
        vb::raise(kApplicationError, "The workbook was saved already", kSource);
    if (!stream.writer)
        stream.writer = std::make_unique<SheetWriter>(stream.scratch.temporary(), stream.folder, look(), true);
    return *stream.writer;
}

void Worksheet::write_file(const std::string& out, const std::string& target)
{
    if (m_stream) {
        SheetWriter& writer = stream_writer();
        m_stream->saved = true;
        finish_file(writer, m_stream->scratch.temporary(), out, target);
        return;
    }
    const std::filesystem::path folder = std::filesystem::path(out).parent_path();
    const vb::ReplacingFile scratch((folder / kScratchName).string()); // never committed
    SheetWriter writer(scratch.temporary(), folder.string(), look(), false);
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        for (const auto& [col, cell] : m_rows[r])
            writer.write(static_cast<int>(r) + 1, col, cell);
    finish_file(writer, scratch.temporary(), out, target);
}

void Worksheet::finish_file(SheetWriter& writer, const std::string& scratch, const std::string& out,
    const std::string& target)
{
    const auto progress = [this](double share) {
        if (m_save_progress)
            m_save_progress(share);
    };
    progress(0);
    writer.close(m_widths, target, [&](double share) { progress(kClosingShare * share); });
    progress(kClosingShare);
    // The library cannot write an empty text (see EmptyTexts.h).
    const std::string_view emptied = writer.wrote_stand_ins() ? writer.texts_member() : std::string_view();
    const CopyOutcome copy = CopyWorkbook(
        scratch, out, emptied, [&](double share) { progress(kClosingShare + (1 - kClosingShare) * share); });
    if (!copy)
        vb::raise_write_error(copy.write_error, kApplicationError,
            "Cannot save the workbook " + target + ": it could not be written whole", kSource);
}

namespace {

// The workbook folder, made when missing, without what killed saves left.
std::string ready_workbook_folder()
{
    const std::string folder = workbook_folder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    RemoveLeftOverWorkbookTemporaries();
    return folder;
}

}

Worksheet& ExcelApplication::add_workbook(CellStorage storage)
{
    m_sheet = storage == CellStorage::kept ? std::make_unique<Worksheet>()
                                           : Worksheet::written_as_set(ready_workbook_folder());
    return *m_sheet;
}

Worksheet& ExcelApplication::active_sheet()
{
    if (!m_sheet)
        vb::raise(kObjectNotSet, "Object variable or With block variable not set", kSource);
    return *m_sheet;
}

void ExcelApplication::set_visible(bool visible)
{
    if (!visible || m_visible) {
        m_visible = visible;
        return;
    }
    Worksheet& sheet = active_sheet();
    const std::string path = sheet.save_as_new(ready_workbook_folder(), m_title, std::time(nullptr));
    m_saved_path = path;
    m_opened = forms::driver().open_document(path);
    m_visible = true;
}

std::string WorkbookFileName(const std::string& title, std::time_t time, int copy)
{
    std::tm local {};
    localtime_r(&time, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    const std::string stem = file_name_part(title) + " " + stamp;
    return copy <= 1 ? stem + ".xlsx" : stem + " (" + std::to_string(copy) + ").xlsx";
}

void register_excel()
{
    com::register_class(kExcelProgId, [] { return std::make_shared<ExcelApplication>(); });
}

std::string ColumnLetters(int column)
{
    if (column < 1)
        vb::raise(kApplicationError, "Application-defined or object-defined error", kSource);
    std::string letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

std::string ColumnAddressLocal(int column)
{
    const std::string letters = ColumnLetters(column);
    return "$" + letters + ":$" + letters;
}

std::pair<int, int> ParseCellName(std::string_view name)
{
    std::size_t i = 0;
    if (i < name.size() && name[i] == '$')
        ++i;
    int col = 0;
    std::size_t letters = 0;
    while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i]))) {
        col = col * 26 + (std::toupper(static_cast<unsigned char>(name[i])) - 'A' + 1);
        ++i;
        ++letters;
    }
    if (i < name.size() && name[i] == '$')
        ++i;
    int row = 0;
    std::size_t digits = 0;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && digits < 8) {
        row = row * 10 + (name[i] - '0');
        ++i;
        ++digits;
    }
    if (letters == 0 || letters > 3 || digits == 0 || i != name.size() || row < 1 || col > 16384)
        vb::raise(kApplicationError, "Method 'Range' of object '_Global' failed", kSource);
    return { row, col };
}

CellRange ParseRange(std::string_view range)
{
    const auto colon = range.find(':');
    const auto [r1, c1] = ParseCellName(range.substr(0, colon));
    auto [r2, c2] = std::make_pair(r1, c1);
    if (colon != std::string_view::npos)
        std::tie(r2, c2) = ParseCellName(range.substr(colon + 1));
    return { std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2) };
}

void set_workbook_folder(std::string folder) { folder_override() = std::move(folder); }

std::string workbook_folder()
{
    if (!folder_override().empty())
        return folder_override();
    return vb::user_data_folder() + "/workbooks";
}

// Each workbook gets a fresh name, so no later save of it would meet what a
// killed save left in the folder: the folder is swept instead.
void RemoveLeftOverWorkbookTemporaries() { vb::RemoveLeftOverTemporaries(workbook_folder()); }

}
