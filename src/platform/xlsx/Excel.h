#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vb/Variant.h"

namespace xlsx {

class SheetWriter;
struct SheetLook;

// The program identifier callers create the application by.
inline constexpr std::string_view kExcelProgId = "Excel.application";

// A cell as a worksheet holds it: a number or a text; an empty text is a
// text cell holding "" (not a blank cell).
struct CellValue {
    bool is_number = false;
    double number = 0;
    std::string text;
};

// A range of cells, 1-based and inclusive: row 1 column 1 is "A1".
struct CellRange {
    int first_row = 1;
    int first_col = 1;
    int last_row = 1;
    int last_col = 1;
    bool operator==(const CellRange&) const = default;
    bool contains(int row, int col) const
    {
        return row >= first_row && row <= last_row && col >= first_col && col <= last_col;
    }
};

// The active sheet of the one workbook an application has added. Values
// are set the way a spreadsheet takes a typed entry: a text that is a number
// in the stored form (grouped "1,200" too) and shows its own digits as one
// (not "007", vb/StoredNumbers.h) becomes a number, any other stays text,
// and a text led by an apostrophe stays text without it.
//
// A sheet keeps its cells until it is saved, or, made by written_as_set(),
// writes them to a workbook file as they are set and keeps none: its memory
// stays that of one row however large the sheet grows. Such a sheet takes
// its rows in order (a row before the last one set raises error 1004) and
// its looks (bold, fill, auto-format) before its first cell; cell() finds
// nothing in it.
class Worksheet {
public:
    Worksheet();
    ~Worksheet();
    Worksheet(Worksheet&&) noexcept;
    Worksheet& operator=(Worksheet&&) noexcept;
    // A sheet written as set into a temporary file of `folder`, which is
    // to exist; raises error 1004 when the file cannot be made there.
    static std::unique_ptr<Worksheet> written_as_set(const std::string& folder);

    void set_cell(int row, int col, const vb::Variant& value);
    // The two entries a caller that already knows the type makes, without
    // the typed-entry reading: a number, and a text kept as it stands (as an
    // apostrophe-led entry is).
    void set_number(int row, int col, double number);
    void set_text(int row, int col, std::string text);
    const CellValue* cell(int row, int col) const;
    int last_row() const;
    int last_col() const;

    // Fits a column's width to the longest text shown in it.
    void autofit_column(int col);
    double column_width(int col) const; // characters; the default when never set
    static constexpr double kDefaultColumnWidth = 8.43;

    // Range("A1:BZ1")-style operations; the range text is validated.
    void set_bold(std::string_view range, bool bold);
    void set_interior_color(std::string_view range, std::int32_t vb_color);
    void auto_format(std::string_view first, std::string_view last, int format);

    bool bold(int row, int col) const;
    // The fill as a VB colour (red + 256 x green + 65536 x blue), -1 for none.
    std::int32_t interior_color(int row, int col) const;
    // The last auto-format applied, with its format number.
    const CellRange* auto_format_range() const { return m_auto_range ? &*m_auto_range : nullptr; }
    int auto_format_number() const { return m_auto_format; }

    // Writes the sheet as an .xlsx file; raises a vb::Error on failure. The
    // file is replaced only by a complete workbook: after a failure, or a
    // kill, the path holds the old file or none.
    void save_as(const std::string& path);
    // Saves the sheet in `folder` under a name no file has, never replacing
    // one: WorkbookFileName's, taken when the file is complete, with " (2)",
    // " (3)", ... while that name is taken (by another copy of the program
    // saving at the same time too). Returns the path; raises error 1004 as
    // save_as does.
    std::string save_as_new(const std::string& folder, const std::string& title, std::time_t time);
    // Told, while the sheet is saved, the share of the saving done, from 0
    // to 1.
    void on_save_progress(std::function<void(double)> progress) { m_save_progress = std::move(progress); }

private:
    struct Stream;
    SheetLook look() const;
    // The writer of a sheet written as set, made at its first use; raises
    // error 1004 once the sheet is saved.
    SheetWriter& stream_writer();
    // The workbook into the existing file `out`; failures name `target`.
    void write_file(const std::string& out, const std::string& target);
    // Closes the library's file `scratch` and copies it into `out`.
    void finish_file(SheetWriter& writer, const std::string& scratch, const std::string& out,
        const std::string& target);
    // Raises error 1004 once a sheet written as set has its first cell.
    void check_look_can_change() const;
    struct PlacedCell {
        int col;
        CellValue value;
    };
    using Row = std::vector<PlacedCell>; // ordered by column

    // The cell at row, col, added when missing; raises error 1004 outside
    // the sheet.
    CellValue& place(int row, int col);
    void store(int row, int col, CellValue value);

    // Rows by number (row 1 first), each holding only the cells written in
    // it: a sheet filled row by row, left to right, appends every cell.
    std::vector<Row> m_rows;
    int m_last_col = 0;
    std::map<int, double> m_widths;
    // The longest shown text of each column (index col - 1), measured in one
    // pass over the cells when a column is first fitted, and dropped when a
    // cell changes: fitting every column of a large sheet then reads its
    // cells once. A sheet written as set keeps it as its cells are written.
    std::optional<std::vector<long>> m_longest;
    std::optional<CellRange> m_bold_range;
    std::optional<std::pair<CellRange, std::int32_t>> m_fill;
    std::optional<CellRange> m_auto_range;
    int m_auto_format = -1;
    std::unique_ptr<Stream> m_stream; // a sheet written as set
    std::function<void(double)> m_save_progress;
};

// How the workbook an application adds holds its cells (see Worksheet).
enum class CellStorage { kept, written_as_set };

// The spreadsheet application reached by automation: one new workbook with
// its active sheet, and Visible, which hands the workbook to the user. Here
// that saves it in a per-user folder, named after its title and the time,
// and opens it with the program the desktop associates with .xlsx files
// (through the forms driver). A workbook that cannot be written raises an
// error; one written that nothing opens stays saved, and opened() says so.
class ExcelApplication : public vb::Object {
public:
    // Workbooks.Add; the active sheet. A sheet written as set is written in
    // the workbook folder from its first cell.
    Worksheet& add_workbook(CellStorage storage = CellStorage::kept);
    Worksheet& active_sheet(); // error 91 before a workbook was added
    bool has_workbook() const { return m_sheet != nullptr; }

    // What the saved file is named after (a report's title, an item); "report"
    // when never set.
    void set_title(std::string title) { m_title = std::move(title); }

    bool visible() const { return m_visible; }
    void set_visible(bool visible);
    const std::string& saved_path() const { return m_saved_path; }
    // Whether a program took the saved workbook.
    bool opened() const { return m_opened; }

private:
    std::unique_ptr<Worksheet> m_sheet;
    bool m_visible = false;
    bool m_opened = false;
    std::string m_title;
    std::string m_saved_path;
};

// The file name a workbook titled so and saved at that time gets:
// "<title> <yyyy-mm-dd hh-mm-ss>.xlsx", the characters a file name cannot
// hold on this or a Windows desktop replaced by "_"; for a later copy (2,
// 3, ...) " (2)", " (3)", ... before ".xlsx".
std::string WorkbookFileName(const std::string& title, std::time_t time, int copy = 1);

// Registers the application under kExcelProgId (start-up does it once).
void register_excel();

// Columns(n).AddressLocal: "$A:$A" for column 1, "$AA:$AA" for 27.
std::string ColumnAddressLocal(int column);
// The letters of a column: "A", "Z", "AA", "BZ".
std::string ColumnLetters(int column);
// "B12" -> row 12, column 2; raises error 1004 for a text that names no cell.
std::pair<int, int> ParseCellName(std::string_view name);
CellRange ParseRange(std::string_view range);

// Where shown workbooks are saved: $XDG_DATA_HOME/keldor/workbooks (or
// ~/.local/share/keldor/workbooks) unless set; tests set their own.
void set_workbook_folder(std::string folder); // "" restores the default
std::string workbook_folder();
// Removes what saves killed in the workbook folder left; what a running
// save writes stays.
void RemoveLeftOverWorkbookTemporaries();

}
