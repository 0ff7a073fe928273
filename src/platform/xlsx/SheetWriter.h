#pragma once

#include "platform/xlsx/Excel.h"
#include "platform/xlsx/LibraryTemporaries.h"

#include <xlsxwriter.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xlsx {

// The looks a sheet gives its cells: bold and a fill over ranges (cells
// nobody wrote there keep the look too), a thin border around each cell
// written in a range.
struct SheetLook {
    std::optional<CellRange> bold;
    std::optional<std::pair<CellRange, std::int32_t>> fill;
    std::optional<CellRange> bordered;
};

// Writes a workbook of one sheet through the workbook library, row after
// row (a row once left cannot be written again). When the rows are written
// as given, the library holds one row at a time and writes texts in the
// sheet itself; otherwise it holds them all and writes texts once each in
// the shared strings. Empty texts are written as stand-ins (EmptyTexts.h),
// to be emptied in the zip member texts_member() names once the file is closed.
class SheetWriter {
public:
    // The workbook goes to `file`; the library's own temporary files go to
    // `scratch_folder`.
    SheetWriter(const std::string& file, const std::string& scratch_folder, const SheetLook& look, bool rows_as_given);
    ~SheetWriter();
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // Row and column from 1; raises error 1004 for a row before the last
    // one written.
    void write(int row, int col, const CellValue& cell);
    // Sets the columns' widths and writes the file; raises error 1004,
    // naming `target`, when it cannot be written (61 "Disk full" when the
    // disk is full), and lets go of the library's own files either way.
    // When the rows were written as given, `progress` is told meanwhile the
    // share of the closing done, from 0 to 1.
    void close(const std::map<int, double>& widths, const std::string& target,
        const std::function<void(double)>& progress);

    bool wrote_stand_ins() const { return m_stand_ins; }
    std::string_view texts_member() const;

private:
    lxw_format* format_of(int row, int col);
    // Ends the rows before `row`: styled cells nobody wrote get their look.
    void leave_rows_before(int row);
    void style_blanks(int row);

    std::string m_scratch_folder;
    LibraryTemporaries m_library_files;
    SheetLook m_look;
    bool m_rows_as_given;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    std::array<lxw_format*, 8> m_formats {};
    int m_row = 0; // the row being written; 0 before the first
    std::vector<int> m_written; // the columns written in it
    bool m_stand_ins = false;
    long long m_written_before = -1; // the process's bytes written before the first row
};

}
