#pragma once

#include "platform/forms/CellTexts.h"
#include "platform/forms/Control.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace forms {

class DataControl;

// Errors of the grid for a row or column outside it.
constexpr long kInvalidRowValue = 30009;
constexpr long kInvalidColValue = 30010;

// Cell alignments: horizontal left, centre or right, each at the top, the
// centre or the bottom; general puts text left and numbers right.
constexpr int flexAlignLeftTop = 0;
constexpr int flexAlignLeftCenter = 1;
constexpr int flexAlignLeftBottom = 2;
constexpr int flexAlignCenterTop = 3;
constexpr int flexAlignCenterCenter = 4;
constexpr int flexAlignCenterBottom = 5;
constexpr int flexAlignRightTop = 6;
constexpr int flexAlignRightCenter = 7;
constexpr int flexAlignRightBottom = 8;
constexpr int flexAlignGeneral = 9;

// A grid of text cells (MSFlexGrid): Rows x Cols, the first FixedRows rows
// and FixedCols columns fixed (headings), a current cell (Row, Col), column
// widths in twips, the colours of data cells (BackColor, ForeColor), of
// fixed cells and of the area outside the cells, and per-cell colours.
//
// Bound to a Data control, it shows the source when it refreshes: row 0 the
// field names (with a fixed row), then one row per record; the fields start
// after the fixed columns, which stay empty; Null shows as "".
//
// The cells are kept compactly (CellTexts), and a grid whose window unloads
// lets go of them: the window is never shown again, and the next load starts
// from a fresh grid.
class FlexGrid : public Control {
public:
    FlexGrid(Form& form, const Design& design);
    ~FlexGrid() override;

    int rows() const { return m_rows; }
    void set_rows(int rows); // error 380 below FixedRows
    int cols() const { return m_cols; }
    void set_cols(int cols);
    int fixed_rows() const { return m_fixed_rows; }
    void set_fixed_rows(int rows); // error 380 above Rows
    int fixed_cols() const { return m_fixed_cols; }
    void set_fixed_cols(int cols);

    std::string text_matrix(int row, int col) const;
    void set_text_matrix(int row, int col, std::string text);
    // Empties every cell; Rows and Cols stay.
    void clear();
    // The memory the cells' texts take, in bytes.
    std::size_t cell_storage_bytes() const { return m_cells.storage_bytes(); }

    // The current cell; errors 30009 / 30010 outside the grid.
    int row() const { return m_row; }
    void set_row(int row);
    int col() const { return m_col; }
    void set_col(int col);
    std::string text() const { return text_matrix(m_row, m_col); }
    void set_text(std::string text) { set_text_matrix(m_row, m_col, std::move(text)); }

    // Column widths in twips; -1 restores the default width.
    static constexpr Twips kDefaultColWidth = 960;
    Twips col_width(int col) const;
    void set_col_width(int col, Twips width);

    Color back_color_fixed() const { return m_back_color_fixed; }
    void set_back_color_fixed(Color color);
    Color fore_color_fixed() const { return m_fore_color_fixed; }
    void set_fore_color_fixed(Color color);
    Color back_color_bkg() const { return m_back_color_bkg; }
    void set_back_color_bkg(Color color);
    // The current cell's own colours (the data-cell colours when never set).
    Color cell_back_color() const;
    void set_cell_back_color(Color color);
    Color cell_fore_color() const;
    void set_cell_fore_color(Color color);
    // A cell's colours as drawn.
    Color cell_back_color_at(int row, int col) const;
    Color cell_fore_color_at(int row, int col) const;

    // The current cell's alignment (CellAlignment), and a cell's as drawn;
    // flexAlignGeneral when never set: text to the left, numbers right.
    int cell_alignment() const { return cell_alignment_at(m_row, m_col); }
    void set_cell_alignment(int alignment); // error 380 outside 0..9
    int cell_alignment_at(int row, int col) const;
    // The same for any cell, leaving the current cell where it is (a long
    // fill would otherwise move it, and scroll the view, once per cell).
    void set_cell_alignment_at(int row, int col, int alignment);
    void set_cell_colors_at(int row, int col, Color back, Color fore);

    DataControl* data_source() const { return m_data_source; }

    // The height of every row, from the font, and how many rows below the
    // fixed ones the grid shows whole at its height (at least one): what
    // Page Down and Page Up move by.
    Twips row_height() const;
    int rows_per_page() const;

    // The user clicks a cell: focus, current cell, Click. A fixed cell is
    // never made current: its row or column stays as it was.
    void user_click_cell(int row, int col);
    void user_dbl_click_cell(int row, int col);

protected:
    // The arrows, Page Down, Page Up, Home and End (and Ctrl+Home, Ctrl+End
    // to the first and the last data cell) move the current cell within the
    // cells that are not fixed, after the KeyDown handlers, so a handler
    // that reads Row on the next key reads the row the user sees.
    void key_down_event(int& key_code, int shift) override;
    void window_unloading() override;

private:
    friend class DataControl;
    friend class GridFill;
    // The cells a Data control read, laid out as this grid shows them.
    void show_source(CellTexts cells);
    void check_cell(int row, int col) const;
    void reshape(int rows, int cols);
    void forget_cell_looks();

    int m_rows;
    int m_cols;
    int m_fixed_rows;
    int m_fixed_cols;
    int m_design_rows;
    int m_design_cols;
    CellTexts m_cells;
    std::vector<Twips> m_col_widths;
    int m_row;
    int m_col;
    Color m_back_color_fixed = kButtonFace;
    Color m_fore_color_fixed = kBlack;
    Color m_back_color_bkg = rgb(128, 128, 128);
    std::map<std::pair<int, int>, Color> m_cell_back;
    std::map<std::pair<int, int>, Color> m_cell_fore;
    std::map<std::pair<int, int>, int> m_cell_align;
    DataControl* m_data_source;
};

}
