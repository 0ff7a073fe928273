// The keys that move a grid's current cell, and the page they move by.

#include "platform/forms/FlexGrid.h"

#include "platform/forms/Screen.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace forms {

namespace {

constexpr int kBorderPixels = 2; // one on each side
constexpr int kRowPaddingPixels = 5; // the text's height and the grid line around it

struct Cell {
    int row;
    int col;
};

// Where a key sends the current cell, before it is kept within the data
// cells (first to last); nothing for a key that does not move it.
std::optional<Cell> moved_by_key(int key_code, int shift, Cell at, Cell first, Cell last, int page)
{
    if (shift == vbCtrlMask) {
        // Ctrl+Home and Ctrl+End: the first and the last data cell.
        if (key_code == vbKeyHome)
            return first;
        if (key_code == vbKeyEnd)
            return last;
        return std::nullopt;
    }
    if (shift != 0)
        return std::nullopt; // no range selection: Shift, Ctrl and Alt keys leave the cell
    switch (key_code) {
    case vbKeyDown:
        return Cell { at.row + 1, at.col };
    case vbKeyUp:
        return Cell { at.row - 1, at.col };
    case vbKeyPageDown:
        return Cell { at.row + page, at.col };
    case vbKeyPageUp:
        return Cell { at.row - page, at.col };
    // Home and End go to the first and last row: the grids here are lists
    // of rows, most of them of one column.
    case vbKeyHome:
        return Cell { first.row, at.col };
    case vbKeyEnd:
        return Cell { last.row, at.col };
    case vbKeyLeft:
        return Cell { at.row, at.col - 1 };
    case vbKeyRight:
        return Cell { at.row, at.col + 1 };
    default:
        return std::nullopt;
    }
}

}

Twips FlexGrid::row_height() const
{
    const int pixels = screen().font_pixels(font().size) + kRowPaddingPixels;
    return static_cast<Twips>(pixels * screen().twips_per_pixel_y());
}

int FlexGrid::rows_per_page() const
{
    const Twips border = static_cast<Twips>(kBorderPixels * screen().twips_per_pixel_y());
    const int whole_rows = static_cast<int>(std::floor((height() - border) / row_height()));
    return std::max(1, whole_rows - m_fixed_rows);
}

void FlexGrid::key_down_event(int& key_code, int shift)
{
    const Cell first { m_fixed_rows, m_fixed_cols };
    const Cell last { m_rows - 1, m_cols - 1 };
    if (first.row > last.row || first.col > last.col)
        return; // headings only: no cell to move to
    const Cell at { std::clamp(m_row, first.row, last.row), std::clamp(m_col, first.col, last.col) };
    const std::optional<Cell> to = moved_by_key(key_code, shift, at, first, last, rows_per_page());
    if (!to)
        return;
    const int row = std::clamp(to->row, first.row, last.row);
    const int col = std::clamp(to->col, first.col, last.col);
    if (row == m_row && col == m_col)
        return;
    m_row = row;
    m_col = col;
    notify(Property::Selection);
}

}
