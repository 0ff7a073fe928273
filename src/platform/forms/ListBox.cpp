#include "platform/forms/ListBox.h"

#include "platform/forms/BusyPainting.h"
#include "platform/forms/Form.h"
#include "platform/forms/Raise.h"
#include "platform/forms/Screen.h"

#include <algorithm>
#include <cmath>

namespace forms {

namespace {
constexpr int kBorderPixels = 4; // two on each side
constexpr int kScrollBarsHorizontal = 1;
// The window system's horizontal scroll bar at 96 dpi, where a pixel is 15
// twips; it grows with the screen's dots per inch.
constexpr double kHorizontalBarTwips = 17 * 15;
}

ListBox::ListBox(Form& form, const Design& design)
    : Control(form, ControlKind::ListBox, design)
    , m_style(design.style)
    , m_sorted(design.sorted)
    , m_scrolls_sideways((design.scroll_bars & kScrollBarsHorizontal) != 0)
{
    for (std::size_t i = 0; i < design.list.size(); ++i) {
        int at = m_items.insert(design.list[i], -1, m_sorted);
        m_checked.insert(m_checked.begin() + at, false);
        if (i < design.item_data.size())
            m_items.set_data(at, design.item_data[i]);
    }
}

Twips ListBox::row_height() const
{
    const int pixels = screen().font_pixels(font().size) + 2;
    return static_cast<Twips>(pixels * screen().twips_per_pixel_y());
}

int ListBox::horizontal_bar_pixels() const
{
    if (!m_scrolls_sideways)
        return 0;
    return static_cast<int>(std::lround(kHorizontalBarTwips / screen().twips_per_pixel_y()));
}

Twips ListBox::around_rows() const
{
    return static_cast<Twips>((kBorderPixels + horizontal_bar_pixels()) * screen().twips_per_pixel_y());
}

// The window system shows whole rows only, so the box is as high as its
// border, its horizontal scroll bar and the rows that fit.
Twips ListBox::height() const
{
    Twips set = Control::height();
    Twips around = around_rows();
    Twips row = row_height();
    if (set <= around + row)
        return set;
    return around + std::floor((set - around) / row) * row;
}

void ListBox::set_list_index(int index, FireEvents fire)
{
    if (index < -1 || index >= list_count())
        fail::invalid_property_value();
    select(index, fire);
}

void ListBox::select(int index, FireEvents fire)
{
    if (index == m_list_index)
        return;
    m_list_index = index;
    scroll_into_view(index);
    notify(Property::ListIndex);
    if (fire == FireEvents::Yes)
        fire_click();
}

std::string ListBox::text() const
{
    return m_list_index >= 0 ? m_items.text(m_list_index) : std::string();
}

void ListBox::set_text(const std::string& text, FireEvents fire)
{
    int match = m_items.find_exact(text);
    if (match >= 0)
        select(match, fire);
}

bool ListBox::selected(int index) const
{
    if (index < 0 || index >= list_count())
        fail::invalid_array_index();
    return m_style == vbListBoxCheckbox ? m_checked[index] : index == m_list_index;
}

void ListBox::set_selected(int index, bool on, FireEvents fire)
{
    if (index < 0 || index >= list_count())
        fail::invalid_array_index();
    if (m_style == vbListBoxCheckbox) {
        if (m_checked[index] == on)
            return;
        m_checked[index] = on;
        notify(Property::Value);
        if (fire == FireEvents::Yes && on_item_check)
            on_item_check();
        return;
    }
    if (on)
        select(index, fire);
    else if (index == m_list_index)
        select(-1, fire);
}

std::string ListBox::list(int index) const
{
    if (index < 0)
        fail::invalid_array_index();
    return index < list_count() ? m_items.text(index) : std::string();
}

void ListBox::set_list(int index, std::string text)
{
    if (index < 0 || index >= list_count())
        fail::invalid_array_index();
    m_items.set_text(index, std::move(text));
    notify(Property::Items);
}

long ListBox::item_data(int index) const
{
    if (index < 0 || index >= list_count())
        fail::invalid_array_index();
    return m_items.data(index);
}

void ListBox::set_item_data(int index, long data)
{
    if (index < 0 || index >= list_count())
        fail::invalid_array_index();
    m_items.set_data(index, data);
}

void ListBox::add_item(std::string text, int index)
{
    if (index < -1 || index > list_count())
        fail::invalid_call();
    keep_windows_painted(); // a list of a million entries takes seconds to fill
    int at = m_items.insert(std::move(text), index, m_sorted);
    m_checked.insert(m_checked.begin() + at, false);
    if (m_list_index >= at)
        ++m_list_index;
    m_new_index = at;
    notify(Property::Items);
}

void ListBox::remove_item(int index) { remove_items({ index }); }

void ListBox::remove_items(const std::vector<int>& rows)
{
    const int chosen = m_items.remove(rows, m_list_index);
    if (rows.empty())
        return;
    erase_rows(m_checked, rows);
    m_list_index = chosen;
    m_top_index = top_index();
    m_being_removed = &rows;
    notify(Property::Items);
    m_being_removed = nullptr;
}

void ListBox::clear()
{
    m_items.clear();
    m_checked.clear();
    m_list_index = -1;
    m_new_index = -1;
    m_top_index = 0;
    notify(Property::Items);
}

int ListBox::visible_rows() const
{
    // height() holds whole rows; the small allowance absorbs float rounding.
    int rows = static_cast<int>(std::floor((height() - around_rows()) / row_height() + 0.01f));
    return std::max(1, rows);
}

int ListBox::last_top_index() const
{
    return std::max(0, list_count() - visible_rows());
}

// Read against the box's present height, so that a box made taller shows
// its last page filled rather than rows of nothing below the last entry.
int ListBox::top_index() const
{
    return std::min(m_top_index, last_top_index());
}

void ListBox::set_top_index(int index)
{
    if (index < 0)
        fail::invalid_property_value();
    m_top_index = std::min(index, last_top_index());
    notify(Property::Selection);
}

// The view follows the selection however it was made (a key, a click, code),
// so that the entry the user sees selected is the one the program works on.
void ListBox::scroll_into_view(int index)
{
    if (index >= 0)
        m_top_index = std::clamp(top_index(), index - visible_rows() + 1, index);
}

// Page Up and Page Down move by the rows shown less one, so that one row of
// the former page stays in sight.
int ListBox::page_step() const
{
    return std::max(1, visible_rows() - 1);
}

// A click on a row selects it; the list runs Click even when the row was
// already the selected one, as the window system reports every click.
void ListBox::user_click_row(int row, int button, int shift)
{
    if (!shown() || !effectively_enabled())
        return;
    if (!has_focus())
        set_focus();
    if (button == vbLeftButton && row >= 0 && row < list_count()) {
        if (row == m_list_index)
            fire_click();
        else
            select(row, FireEvents::Yes);
    }
    if (on_mouse_down)
        on_mouse_down(button, shift, 0, 0);
    if (on_mouse_up)
        on_mouse_up(button, shift, 0, 0);
}

void ListBox::user_dbl_click_row(int row)
{
    user_click_row(row);
    if (shown() && effectively_enabled())
        fire_dbl_click();
}

void ListBox::clicked_by_user(int button)
{
    if (button == vbLeftButton)
        fire_click();
}

void ListBox::key_down_event(int& key_code, int shift)
{
    if (shift != 0 || list_count() == 0)
        return;
    int last = list_count() - 1;
    switch (key_code) {
    case vbKeyDown:
        select(std::min(last, m_list_index + 1), FireEvents::Yes);
        return;
    case vbKeyUp:
        select(std::max(0, m_list_index - 1), FireEvents::Yes);
        return;
    case vbKeyHome:
        select(0, FireEvents::Yes);
        return;
    case vbKeyEnd:
        select(last, FireEvents::Yes);
        return;
    case vbKeyPageDown:
        select(std::min(last, std::max(0, m_list_index) + page_step()), FireEvents::Yes);
        return;
    case vbKeyPageUp:
        select(std::max(0, m_list_index - page_step()), FireEvents::Yes);
        return;
    }
}

void ListBox::key_press_event(int& key_ascii)
{
    if (m_style == vbListBoxCheckbox && key_ascii == vbKeySpace && m_list_index >= 0) {
        set_selected(m_list_index, !m_checked[m_list_index], FireEvents::Yes);
        return;
    }
    if (key_ascii <= 32)
        return;
    int match = m_items.find_starting(static_cast<char>(key_ascii), m_list_index);
    if (match >= 0)
        select(match, FireEvents::Yes);
}

}
