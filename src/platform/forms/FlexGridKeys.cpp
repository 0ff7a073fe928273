// The keys that move a grid's current cell, and the page they move by.

#include "platform/forms/FlexGrid.h"

#include "platform/forms/Screen.h"

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

constexpr int kBorderPixels = 2; // one on each side
constexpr int kRowPaddingPixels = 5; // the text's height and the grid line around it

}

Twips FlexGrid::row_height() const
{
    const int twips_per_pixel = screen().twips_per_pixel_y();
    const double dpi = 1440.0 / twips_per_pixel;
    const int pixels = static_cast<int>(std::ceil(font().size * dpi / 72.0 - 0.01)) + kRowPaddingPixels;
    return static_cast<Twips>(pixels * twips_per_pixel);
}

int FlexGrid::rows_per_page() const
{
    const Twips border = static_cast<Twips>(kBorderPixels * screen().twips_per_pixel_y());
    const int whole_rows = static_cast<int>(std::floor((height() - border) / row_height()));
    return std::max(1, whole_rows - m_fixed_rows);
}

void FlexGrid::key_down_event(int& key_code, int shift)
{
    if (shift != 0)
        return; // no range selection: Shift, Ctrl and Alt keys leave the cell
    const int first_row = m_fixed_rows;
    const int last_row = m_rows - 1;
    const int first_col = m_fixed_cols;
    const int last_col = m_cols - 1;
    if (first_row > last_row || first_col > last_col)
        return; // headings only: no cell to move to
    int row = std::clamp(m_row, first_row, last_row);
    int col = std::clamp(m_col, first_col, last_col);
    switch (key_code) {
    case vbKeyDown:
        row += 1;
        break;
    case vbKeyUp:
        row -= 1;
        break;
    case vbKeyPageDown:
        row += rows_per_page();
        break;
    case vbKeyPageUp:
        row -= rows_per_page();
        break;
    // Home and End go to the first and last row: the grids here are lists
    // of rows, most of them of one column.
    case vbKeyHome:
        row = first_row;
        break;
    case vbKeyEnd:
        row = last_row;
        break;
    case vbKeyLeft:
        col -= 1;
        break;
    case vbKeyRight:
        col += 1;
        break;
    default:
        return;
    }
    row = std::clamp(row, first_row, last_row);
    col = std::clamp(col, first_col, last_col);
    if (row == m_row && col == m_col)
        return;
    m_row = row;
    m_col = col;
    notify(Property::Selection);
}

}
