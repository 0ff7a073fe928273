#include "platform/xlsx/SheetWriter.h"

#include "platform/xlsx/EmptyTexts.h"

#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PlainNumbers.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <future>

namespace xlsx {

namespace {

constexpr const char* kSource = "Excel";

bool contains(const std::optional<CellRange>& r, int row, int col) { return r && r->contains(row, col); }

lxw_color_t rgb_of(std::int32_t vb_color)
{
    const auto c = static_cast<std::uint32_t>(vb_color);
    const std::uint32_t red = c & 0xFF;
    const std::uint32_t green = (c >> 8) & 0xFF;
    const std::uint32_t blue = (c >> 16) & 0xFF;
    return (red << 16) | (green << 8) | blue;
}

// The bytes this process has read and written through files so far
// (/proc/self/io); -1 when they cannot be read.
struct ProcessBytes {
    long long read = -1;
    long long written = -1;
};

ProcessBytes process_bytes()
{
    ProcessBytes bytes;
    std::ifstream io("/proc/self/io");
    for (std::string line; std::getline(io, line);) {
        if (line.starts_with("rchar: "))
            bytes.read = std::stoll(line.substr(7));
        else if (line.starts_with("wchar: "))
            bytes.written = std::stoll(line.substr(7));
    }
    return bytes;
}

// How closing the workbook ended: the library's answer and, when it
// failed, the system's error number it left (a full disk among them).
struct Closing {
    lxw_error result = LXW_NO_ERROR;
    int error_number = 0;
};

// The library writes the file's own numbers (values, widths, margins) with
// the C library, which would follow the user's region: a decimal comma the
// format does not allow. Each of its calls runs under the "C" locale.
Closing close_workbook(lxw_workbook* book)
{
    const vb::PlainNumbersOnThisThread plain_numbers;
    errno = 0;
    const lxw_error result = workbook_close(book);
    return { result, result == LXW_NO_ERROR ? 0 : errno };
}

// Closes the workbook on a thread of its own, telling `progress` meanwhile
// how far it went. Closing a sheet written row by row reads back twice what
// its rows wrote (once to put the sheet together, once to pack it), so the
// bytes read since the closing began tell how far it is.
Closing close_telling_progress(lxw_workbook* book, long long rows_bytes, const std::function<void(double)>& progress)
{
    const long long read_before = process_bytes().read;
    auto closing = std::async(std::launch::async, [book] { return close_workbook(book); });
    while (closing.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const long long read = process_bytes().read;
        if (read >= 0 && read_before >= 0 && rows_bytes > 0)
            progress(std::min(1.0, static_cast<double>(read - read_before) / (2.0 * static_cast<double>(rows_bytes))));
    }
    return closing.get();
}

}

SheetWriter::SheetWriter(const std::string& file, const std::string& scratch_folder, const SheetLook& look,
    bool rows_as_given)
    : m_scratch_folder(scratch_folder)
    , m_library_files(scratch_folder)
    , m_look(look)
    , m_rows_as_given(rows_as_given)
{
    const vb::PlainNumbersOnThisThread plain_numbers;
    lxw_workbook_options options {};
    options.constant_memory = rows_as_given ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = m_scratch_folder.data();
    errno = 0;
    m_book = workbook_new_opt(file.c_str(), &options);
    if (!m_book) {
        const int error_number = errno;
        m_library_files.release();
        vb::raise_write_error(error_number, 1004, "Cannot create the workbook file " + file, kSource);
    }
    m_sheet = workbook_add_worksheet(m_book, nullptr);
    m_written_before = process_bytes().written;
}

SheetWriter::~SheetWriter()
{
    if (!m_book)
        return;
    lxw_workbook_free(m_book);
    m_library_files.release();
}

std::string_view SheetWriter::texts_member() const
{
    return m_rows_as_given ? "xl/worksheets/sheet1.xml" : "xl/sharedStrings.xml";
}

lxw_format* SheetWriter::format_of(int row, int col)
{
    const bool bold = contains(m_look.bold, row, col);
    const bool fill = m_look.fill && m_look.fill->first.contains(row, col);
    const bool border = contains(m_look.bordered, row, col);
    if (!bold && !fill && !border)
        return nullptr;
    auto& format = m_formats[(bold ? 1 : 0) | (fill ? 2 : 0) | (border ? 4 : 0)];
    if (!format) {
        format = workbook_add_format(m_book);
        if (bold)
            format_set_bold(format);
        if (fill) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, rgb_of(m_look.fill->second));
        }
        if (border)
            format_set_border(format, LXW_BORDER_THIN);
    }
    return format;
}

void SheetWriter::write(int row, int col, const CellValue& cell)
{
    const vb::PlainNumbersOnThisThread plain_numbers; // a row is written out as the next begins
    if (row < m_row)
        vb::raise(1004, "Row " + std::to_string(row) + " comes after row " + std::to_string(m_row)
                + " was written", kSource);
    leave_rows_before(row);
    m_row = row;
    m_written.push_back(col);
    const auto r = static_cast<lxw_row_t>(row - 1);
    const auto c = static_cast<lxw_col_t>(col - 1);
    lxw_format* format = format_of(row, col);
    if (cell.is_number)
        worksheet_write_number(m_sheet, r, c, cell.number, format);
    else if (TakesAStandIn(cell.text)) {
        m_stand_ins = true;
        worksheet_write_string(m_sheet, r, c, (cell.text + std::string(kEmptyTextStandIn)).c_str(), format);
    } else
        worksheet_write_string(m_sheet, r, c, cell.text.c_str(), format);
}

void SheetWriter::leave_rows_before(int row)
{
    for (int r = std::max(m_row, 1); r < row; ++r) {
        style_blanks(r);
        m_written.clear();
    }
}

void SheetWriter::style_blanks(int row)
{
    const CellRange* bold = m_look.bold ? &*m_look.bold : nullptr;
    const CellRange* fill = m_look.fill ? &m_look.fill->first : nullptr;
    auto spans = [row](const CellRange* r) { return r && row >= r->first_row && row <= r->last_row; };
    if (!spans(bold) && !spans(fill))
        return;
    std::sort(m_written.begin(), m_written.end());
    const int first = std::min(spans(bold) ? bold->first_col : 16384, spans(fill) ? fill->first_col : 16384);
    const int last = std::max(spans(bold) ? bold->last_col : 0, spans(fill) ? fill->last_col : 0);
    for (int col = first; col <= last; ++col) {
        lxw_format* format = format_of(row, col);
        if (format && !std::binary_search(m_written.begin(), m_written.end(), col))
            worksheet_write_blank(m_sheet, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(col - 1), format);
    }
}

void SheetWriter::close(const std::map<int, double>& widths, const std::string& target,
    const std::function<void(double)>& progress)
{
    const vb::PlainNumbersOnThisThread plain_numbers;
    int last_styled = m_row;
    if (m_look.bold)
        last_styled = std::max(last_styled, m_look.bold->last_row);
    if (m_look.fill)
        last_styled = std::max(last_styled, m_look.fill->first.last_row);
    leave_rows_before(last_styled + 1);
    for (const auto& [col, width] : widths)
        worksheet_set_column(m_sheet, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1), width, nullptr);
    lxw_workbook* book = m_book;
    m_book = nullptr; // closing frees it, whatever the outcome
    const long long written = process_bytes().written;
    const Closing closing = m_rows_as_given && written >= 0 && m_written_before >= 0
        ? close_telling_progress(book, written - m_written_before, progress)
        : close_workbook(book);
    if (closing.result == LXW_NO_ERROR)
        return;
    m_library_files.release();
    vb::raise_write_error(closing.error_number, 1004,
        "Cannot save the workbook " + target + ": " + lxw_strerror(closing.result), kSource);
}

}
