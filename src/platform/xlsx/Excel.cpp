#include "platform/xlsx/Excel.h"

#include "platform/xlsx/EmptyTexts.h"
#include "platform/xlsx/WorkbookCheck.h"

#include "platform/com/ComObject.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/ReplacingFile.h"
#include "platform/vb/Utf8.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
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

bool contains(const CellRange& r, int row, int col)
{
    return row >= r.first_row && row <= r.last_row && col >= r.first_col && col <= r.last_col;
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

// A value read the way a spreadsheet takes a typed entry.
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
    else if (!text.empty() && vb::IsNumeric(value)) {
        cell.is_number = true;
        cell.number = vb::CDbl(value);
    } else
        cell.text = text;
    return cell;
}

void check_cell(int row, int col)
{
    if (row < 1 || col < 1 || row > 1048576 || col > 16384)
        vb::raise(kApplicationError, "Application-defined or object-defined error", kSource);
}

lxw_color_t rgb_of(std::int32_t vb_color)
{
    const auto c = static_cast<std::uint32_t>(vb_color);
    const std::uint32_t red = c & 0xFF;
    const std::uint32_t green = (c >> 8) & 0xFF;
    const std::uint32_t blue = (c >> 16) & 0xFF;
    return (red << 16) | (green << 8) | blue;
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
    place(row, col) = std::move(value);
    m_longest.reset();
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

int Worksheet::last_row() const { return static_cast<int>(m_rows.size()); }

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
    if (bold)
        m_bold_range = r;
    else
        m_bold_range.reset();
}

void Worksheet::set_interior_color(std::string_view range, std::int32_t vb_color)
{
    m_fill = std::make_pair(ParseRange(range), vb_color);
}

void Worksheet::auto_format(std::string_view first, std::string_view last, int format)
{
    const auto [r1, c1] = ParseCellName(first);
    const auto [r2, c2] = ParseCellName(last);
    m_auto_range = CellRange { std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2) };
    m_auto_format = format;
}

bool Worksheet::bold(int row, int col) const { return m_bold_range && contains(*m_bold_range, row, col); }

std::int32_t Worksheet::interior_color(int row, int col) const
{
    return m_fill && contains(m_fill->first, row, col) ? m_fill->second : -1;
}

void Worksheet::save_as(const std::string& path) const
{
    // The library writes the workbook by name; it writes it under the
    // temporary's name, which replaces the file only once complete.
    vb::ReplacingFile file(path);
    // The library cannot write an empty text (see EmptyTexts.h).
    const std::optional<std::string> stand_in = empty_text_stand_in();
    write_workbook(file.temporary(), path, stand_in.value_or(""));
    const bool empty_texts_written = !stand_in || EmptyStandInText(file.temporary(), *stand_in);
    if (!empty_texts_written || !WorkbookIsWhole(file.temporary()))
        vb::raise(1004, "Cannot save the workbook " + path + ": it could not be written whole", kSource);
    file.commit();
}

std::optional<std::string> Worksheet::empty_text_stand_in() const
{
    auto any_text = [&](auto matches) {
        for (const Row& cells : m_rows)
            for (const PlacedCell& placed : cells)
                if (!placed.value.is_number && matches(placed.value.text))
                    return true;
        return false;
    };
    if (!any_text([](const std::string& text) { return text.empty(); }))
        return std::nullopt;
    std::string stand_in(kEmptyTextStandIn);
    while (any_text([&](const std::string& text) { return text == stand_in; }))
        stand_in += kEmptyTextStandIn;
    return stand_in;
}

void Worksheet::write_workbook(const std::string& file, const std::string& target,
    const std::string& stand_in) const
{
    lxw_workbook* book = workbook_new(file.c_str());
    if (!book)
        vb::raise(1004, "Cannot create the workbook file " + target, kSource);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);

    // One format per combination of the three looks a cell can have.
    std::array<lxw_format*, 8> formats {};
    auto format_of = [&](int row, int col) -> lxw_format* {
        const bool b = bold(row, col);
        const std::int32_t fill = interior_color(row, col);
        const bool border = m_auto_range && contains(*m_auto_range, row, col);
        if (!b && fill < 0 && !border)
            return nullptr;
        const int key = (b ? 1 : 0) | (fill >= 0 ? 2 : 0) | (border ? 4 : 0);
        auto& format = formats[key];
        if (!format) {
            format = workbook_add_format(book);
            if (b)
                format_set_bold(format);
            if (fill >= 0) {
                format_set_pattern(format, LXW_PATTERN_SOLID);
                format_set_bg_color(format, rgb_of(fill));
            }
            if (border)
                format_set_border(format, LXW_BORDER_THIN);
        }
        return format;
    };

    for (const auto& [col, width] : m_widths)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1), width, nullptr);

    for (std::size_t r = 0; r < m_rows.size(); ++r)
        for (const auto& [placed_col, cell] : m_rows[r]) {
            const auto row = static_cast<lxw_row_t>(r);
            const auto col = static_cast<lxw_col_t>(placed_col - 1);
            lxw_format* format = format_of(static_cast<int>(r) + 1, placed_col);
            if (cell.is_number)
                worksheet_write_number(sheet, row, col, cell.number, format);
            else
                worksheet_write_string(sheet, row, col,
                    cell.text.empty() ? stand_in.c_str() : cell.text.c_str(), format);
        }
    // Styled cells nobody wrote keep their look (the heading band).
    auto style_blanks = [&](const CellRange& r) {
        for (int row = r.first_row; row <= r.last_row; ++row)
            for (int col = r.first_col; col <= r.last_col; ++col)
                if (!cell(row, col))
                    worksheet_write_blank(sheet, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(col - 1),
                        format_of(row, col));
    };
    if (m_bold_range)
        style_blanks(*m_bold_range);
    if (m_fill)
        style_blanks(m_fill->first);

    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR)
        vb::raise(1004, "Cannot save the workbook " + target + ": " + lxw_strerror(rc), kSource);
}

Worksheet& ExcelApplication::add_workbook()
{
    m_sheet = std::make_unique<Worksheet>();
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
    const std::filesystem::path folder = workbook_folder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Each workbook gets a fresh name, so no later save of it would meet
    // what a killed save left in the folder: the folder is swept instead.
    vb::RemoveLeftOverTemporaries(folder.string());
    const std::string path = (folder / WorkbookFileName(folder.string(), m_title, std::time(nullptr))).string();
    sheet.save_as(path);
    m_saved_path = path;
    m_opened = forms::driver().open_document(path);
    m_visible = true;
}

std::string WorkbookFileName(const std::string& folder, const std::string& title, std::time_t time)
{
    std::tm local {};
    localtime_r(&time, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    const std::string stem = file_name_part(title) + " " + stamp;
    std::string name = stem + ".xlsx";
    std::error_code ignored;
    for (int copy = 2; std::filesystem::exists(std::filesystem::path(folder) / name, ignored); ++copy)
        name = stem + " (" + std::to_string(copy) + ").xlsx";
    return name;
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

}
