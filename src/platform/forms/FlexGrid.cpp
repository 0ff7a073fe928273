/*
 * Keeps the state of a grid of texts: its size, column widths, current cell and the looks given to
 * single cells, with a notification when that state changes. Size changes made by code run through
 * reshape, which keeps texts, widths, looks and the current cell in step, while a bound Data
 * control replaces all the cells at once through show_source. Looks sit in sparse maps keyed by
 * row and column, so a cell without an entry falls back to the grid's own colours and general
 * alignment. Places named by code are checked and raise an error when outside the grid; a user's
 * click there is ignored.
 */
#include "platform/forms/FlexGrid.h"

#include "platform/forms/FreedMemory.h"

#include "platform/forms/DataControl.h"
#include "platform/forms/Raise.h"
#include "platform/vb/Error.h"

#include <algorithm>

namespace forms {

// Sizes the grid first, then picks the current cell, and binds last, so that the data source meets
// a grid that already has its design size. The current cell starts at the first data cell: with 1
// fixed row of 2 it is row 1, but with 1 of 1 there is no data row and it falls back to 0.
FlexGrid::FlexGrid(Form& form, const Design& design)
    : Control(form, ControlKind::FlexGrid, design)
    , m_rows(0)
    , m_cols(0)
    , m_fixed_rows(design.fixed_rows)
    , m_fixed_cols(design.fixed_cols)
    , m_design_rows(design.rows)
    , m_design_cols(design.cols)
    , m_row(0)
    , m_col(0)
    , m_data_source(design.data_source)
{
    if (design.rows < design.fixed_rows || design.cols < design.fixed_cols || design.fixed_rows < 0
        || design.fixed_cols < 0)
        fail::invalid_property_value();
    reshape(design.rows, design.cols);
    m_row = m_fixed_rows < m_rows ? m_fixed_rows : 0;
    m_col = m_fixed_cols < m_cols ? m_fixed_cols : 0;
    if (m_data_source)
        m_data_source->bind(*this);
}

FlexGrid::~FlexGrid()
{
    // The data source is called here, so it has to outlive the grid.
    if (m_data_source)
        m_data_source->unbind(*this);
}

// Checks nothing itself: set_rows and set_cols compare the new size with the fixed rows and
// columns before they call it.
void FlexGrid::reshape(int rows, int cols)
{
    m_cells.reshape(rows, cols);
    // New columns start at -1, the mark that col_width turns into the default width; columns that
    // remain keep theirs.
    m_col_widths.resize(static_cast<std::size_t>(cols), -1);
    m_rows = rows;
    m_cols = cols;
    // Looks of cells cut off must go, or a grid shrunk and then grown again would show them on its
    // new, empty cells.
    std::erase_if(m_cell_back, [&](const auto& e) { return e.first.first >= rows || e.first.second >= cols; });
    std::erase_if(m_cell_fore, [&](const auto& e) { return e.first.first >= rows || e.first.second >= cols; });
    std::erase_if(m_cell_align, [&](const auto& e) { return e.first.first >= rows || e.first.second >= cols; });
    // A current row 5 in a grid cut to 3 rows becomes min(5, 2) = 2. With no rows at all the inner
    // max gives 0 instead of -1.
    m_row = std::min(m_row, std::max(0, rows - 1));
    m_col = std::min(m_col, std::max(0, cols - 1));
    notify(Property::Items);
}

void FlexGrid::set_rows(int rows)
{
    if (rows < m_fixed_rows)
        fail::invalid_property_value();
    reshape(rows, m_cols);
}

void FlexGrid::set_cols(int cols)
{
    if (cols < m_fixed_cols)
        fail::invalid_property_value();
    reshape(m_rows, cols);
}

void FlexGrid::set_fixed_rows(int rows)
{
    if (rows < 0 || rows > m_rows)
        fail::invalid_property_value();
    m_fixed_rows = rows;
    notify(Property::Style);
}

void FlexGrid::set_fixed_cols(int cols)
{
    if (cols < 0 || cols > m_cols)
        fail::invalid_property_value();
    m_fixed_cols = cols;
    notify(Property::Style);
}

void FlexGrid::check_cell(int row, int col) const
{
    if (row < 0 || row >= m_rows)
        vb::raise(kInvalidRowValue, "Invalid Row value");
    if (col < 0 || col >= m_cols)
        vb::raise(kInvalidColValue, "Invalid Col value");
}

std::string FlexGrid::text_matrix(int row, int col) const
{
    check_cell(row, col);
    return std::string(m_cells.at(row, col));
}

void FlexGrid::set_text_matrix(int row, int col, std::string text)
{
    check_cell(row, col);
    m_cells.set(row, col, text);
    notify(Property::Items);
}

// Only the texts go: colours, alignments, widths and the current cell stay as they are.
void FlexGrid::clear()
{
    m_cells.clear();
    notify(Property::Items);
}

void FlexGrid::set_row(int row)
{
    if (row < 0 || row >= m_rows)
        vb::raise(kInvalidRowValue, "Invalid Row value");
    m_row = row;
    notify(Property::Selection);
}

void FlexGrid::set_col(int col)
{
    if (col < 0 || col >= m_cols)
        vb::raise(kInvalidColValue, "Invalid Col value");
    m_col = col;
    notify(Property::Selection);
}

Twips FlexGrid::col_width(int col) const
{
    if (col < 0 || col >= m_cols)
        vb::raise(kInvalidColValue, "Invalid Col value");
    Twips width = m_col_widths[static_cast<std::size_t>(col)];
    return width < 0 ? kDefaultColWidth : width;
}

void FlexGrid::set_col_width(int col, Twips width)
{
    if (col < 0 || col >= m_cols)
        vb::raise(kInvalidColValue, "Invalid Col value");
    if (width < -1)
        fail::invalid_property_value();
    m_col_widths[static_cast<std::size_t>(col)] = width;
    notify(Property::Geometry);
}

void FlexGrid::set_back_color_fixed(Color color)
{
    m_back_color_fixed = color;
    notify(Property::Colors);
}

void FlexGrid::set_fore_color_fixed(Color color)
{
    m_fore_color_fixed = color;
    notify(Property::Colors);
}

void FlexGrid::set_back_color_bkg(Color color)
{
    m_back_color_bkg = color;
    notify(Property::Colors);
}

Color FlexGrid::cell_back_color() const { return cell_back_color_at(m_row, m_col); }
Color FlexGrid::cell_fore_color() const { return cell_fore_color_at(m_row, m_col); }

void FlexGrid::set_cell_back_color(Color color)
{
    check_cell(m_row, m_col);
    m_cell_back[{ m_row, m_col }] = color;
    notify(Property::Colors);
}

void FlexGrid::set_cell_fore_color(Color color)
{
    check_cell(m_row, m_col);
    m_cell_fore[{ m_row, m_col }] = color;
    notify(Property::Colors);
}

void FlexGrid::set_cell_alignment(int alignment) { set_cell_alignment_at(m_row, m_col, alignment); }

void FlexGrid::set_cell_alignment_at(int row, int col, int alignment)
{
    check_cell(row, col);
    if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral)
        vb::raise(vb::errc::kInvalidPropertyValue, "Invalid property value");
    m_cell_align[{ row, col }] = alignment;
    notify(Property::Style);
}

void FlexGrid::set_cell_colors_at(int row, int col, Color back, Color fore)
{
    check_cell(row, col);
    m_cell_back[{ row, col }] = back;
    m_cell_fore[{ row, col }] = fore;
    notify(Property::Items); // a cell's look: the view repaints its cells, not the whole control

}

int FlexGrid::cell_alignment_at(int row, int col) const
{
    check_cell(row, col);
    if (auto it = m_cell_align.find({ row, col }); it != m_cell_align.end())
        return it->second;
    return flexAlignGeneral;
}

// The cell's own colour wins, then the fixed colour, then the control's BackColor. With one fixed
// row, cell (0, 3) without an entry gets the fixed colour and (1, 3) the control's, if no column
// is fixed.
Color FlexGrid::cell_back_color_at(int row, int col) const
{
    check_cell(row, col);
    if (auto it = m_cell_back.find({ row, col }); it != m_cell_back.end())
        return it->second;
    return row < m_fixed_rows || col < m_fixed_cols ? m_back_color_fixed : back_color();
}

Color FlexGrid::cell_fore_color_at(int row, int col) const
{
    check_cell(row, col);
    if (auto it = m_cell_fore.find({ row, col }); it != m_cell_fore.end())
        return it->second;
    return row < m_fixed_rows || col < m_fixed_cols ? m_fore_color_fixed : fore_color();
}

void FlexGrid::forget_cell_looks()
{
    m_cell_back.clear();
    m_cell_fore.clear();
    m_cell_align.clear();
}

// Takes the size from the cells handed over instead of calling reshape, as they come already laid
// out. Looks belong to positions, not to records, so the old ones are dropped before other records
// fill those positions.
void FlexGrid::show_source(CellTexts cells)
{
    forget_cell_looks();
    m_cells = std::move(cells);
    m_rows = m_cells.rows();
    m_cols = m_cells.cols();
    m_col_widths.resize(static_cast<std::size_t>(m_cols), -1);
    m_row = m_fixed_rows < m_rows ? m_fixed_rows : 0;
    m_col = m_fixed_cols < m_cols ? m_fixed_cols : 0;
    notify(Property::Items);
}

// A large report's cells would otherwise stay in memory until the window
// itself goes, which a modal opener can put off for as long as it is open.
void FlexGrid::window_unloading()
{
    forget_cell_looks();
    // Measured before the release, which would leave nothing to measure.
    const bool large = m_cells.storage_bytes() >= kLargeRelease;
    m_cells.release();
    if (large)
        return_freed_memory();
    m_rows = 0;
    m_cols = 0;
    reshape(m_design_rows, m_design_cols);
}

// With one fixed row and one fixed column, a click on (0, 3) makes column 3 current and keeps the
// row. A click on (0, 0) moves nothing but still fires Click.
void FlexGrid::user_click_cell(int row, int col)
{
    if (!shown() || !effectively_enabled() || row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return;
    if (!has_focus())
        set_focus();
    // A heading is never current: a column's heading moves the current cell
    // to that column in its row, a row's fixed cell to that row in its column.
    if (row >= m_fixed_rows)
        m_row = row;
    if (col >= m_fixed_cols)
        m_col = col;
    notify(Property::Selection);
    fire_click();
}

void FlexGrid::user_dbl_click_cell(int row, int col)
{
    user_click_cell(row, col);
    // Asked again because the Click handler that has just run may have hidden or disabled the
    // grid.
    if (shown() && effectively_enabled())
        fire_dbl_click();
}

}
