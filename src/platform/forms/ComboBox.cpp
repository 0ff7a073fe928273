#include "platform/forms/ComboBox.h"

#include "platform/forms/BusyPainting.h"
#include "platform/forms/Form.h"
#include "platform/forms/Raise.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Utf8Text.h"

#include <algorithm>
#include <cstdlib>

namespace forms {

ComboBox::ComboBox(Form& form, const Design& design)
    : Control(form, ControlKind::ComboBox, design)
    , m_style(design.style)
    , m_sorted(design.sorted)
    , m_locked(design.locked)
{
    for (std::size_t i = 0; i < design.list.size(); ++i) {
        int at = m_items.insert(design.list[i], -1, m_sorted);
        if (i < design.item_data.size())
            m_items.set_data(at, design.item_data[i]);
    }
    if (m_style != vbComboDropdownList)
        m_text = design.text;
}

void ComboBox::set_locked(bool locked)
{
    m_locked = locked;
    notify(Property::Locked);
}

void ComboBox::set_text(const std::string& text, FireEvents fire)
{
    if (m_style == vbComboDropdownList) {
        int match = m_items.find_exact(text);
        if (match < 0)
            vb::raise(kTextReadOnly, "'Text' property is read-only");
        choose(match, fire);
        return;
    }
    if (text == m_text)
        return;
    m_text = text;
    m_list_index = m_items.find_exact(text);
    notify(Property::Text);
    notify(Property::ListIndex);
    if (fire == FireEvents::Yes && on_change)
        on_change();
}

void ComboBox::set_list_index(int index, FireEvents fire)
{
    if (index < -1 || index >= list_count())
        fail::invalid_property_value();
    choose(index, fire);
}

void ComboBox::choose(int index, FireEvents fire)
{
    m_list_index = index;
    m_text = index >= 0 ? m_items.text(index) : std::string();
    notify(Property::ListIndex);
    notify(Property::Text);
    if (index >= 0 && fire == FireEvents::Yes)
        fire_click();
}

std::string ComboBox::list(int index) const
{
    if (index < 0)
        fail::invalid_array_index();
    return index < list_count() ? m_items.text(index) : std::string();
}

void ComboBox::set_list(int index, std::string text)
{
    if (index < 0 || index >= list_count())
        fail::invalid_array_index();
    m_items.set_text(index, std::move(text));
    notify(Property::Items);
}

long ComboBox::item_data(int index) const
{
    if (index < 0 || index >= list_count())
        fail::invalid_array_index();
    return m_items.data(index);
}

void ComboBox::set_item_data(int index, long data)
{
    if (index < 0 || index >= list_count())
        fail::invalid_array_index();
    m_items.set_data(index, data);
}

void ComboBox::add_item(std::string text, int index)
{
    if (index < -1 || index > list_count())
        fail::invalid_call();
    keep_windows_painted(); // a list of a million entries takes seconds to fill
    int at = m_items.insert(std::move(text), index, m_sorted);
    if (m_list_index >= at)
        ++m_list_index;
    m_new_index = at;
    notify(Property::Items);
}

void ComboBox::add_items(std::vector<std::string> texts)
{
    if (texts.empty())
        return;
    if (m_items.take_whole(texts, m_sorted)) {
        m_new_index = m_items.count() - 1;
        notify(Property::Items);
        return;
    }
    m_items.reserve(m_items.count() + static_cast<int>(texts.size()));
    for (std::string& text : texts) {
        keep_windows_painted();
        const int at = m_items.insert(std::move(text), -1, m_sorted);
        if (m_list_index >= at)
            ++m_list_index;
        m_new_index = at;
    }
    notify(Property::Items);
}

void ComboBox::remove_item(int index) { remove_items({ index }); }

void ComboBox::remove_items(const std::vector<int>& rows)
{
    const int chosen = m_items.remove(rows, m_list_index);
    if (rows.empty())
        return;
    if (m_list_index >= 0 && chosen < 0 && m_style == vbComboDropdownList)
        m_text.clear();
    m_list_index = chosen;
    m_being_removed = &rows;
    notify(Property::Items);
    m_being_removed = nullptr;
}

void ComboBox::clear()
{
    m_items.clear();
    m_list_index = -1;
    m_text.clear();
    m_new_index = -1;
    notify(Property::Items);
}

void ComboBox::set_drop_down_height_px(int height)
{
    m_drop_down_height_px = height;
    notify(Property::Style);
}

void ComboBox::set_drop_down_width_px(int width)
{
    m_drop_down_width_px = width;
    notify(Property::Style);
}

void ComboBox::user_choose(int index)
{
    if (!shown() || !effectively_enabled() || m_locked || index < 0 || index >= list_count())
        return;
    if (!has_focus())
        set_focus();
    choose(index, FireEvents::Yes);
}

void ComboBox::user_edit(std::string text)
{
    if (m_locked || m_style == vbComboDropdownList)
        return;
    set_text(text, FireEvents::Yes);
}

// The keys that choose an entry with the list closed are those of the
// control kind, so every box answers them alike. Home and End belong to the
// text being edited in a drop-down combo; in a drop-down list they choose
// the first and the last entry.
void ComboBox::key_down_event(int& key_code, int shift)
{
    if (m_locked || shift != 0 || list_count() == 0)
        return;
    const int last = list_count() - 1;
    const bool fixed_list = m_style == vbComboDropdownList;
    switch (key_code) {
    case vbKeyDown:
        step(1);
        return;
    case vbKeyUp:
        step(-1);
        return;
    case vbKeyPageDown:
        move_to(std::min(last, std::max(0, m_list_index) + page_step()));
        return;
    case vbKeyPageUp:
        move_to(std::max(0, m_list_index - page_step()));
        return;
    case vbKeyHome:
        if (fixed_list)
            move_to(0);
        return;
    case vbKeyEnd:
        if (fixed_list)
            move_to(last);
        return;
    }
}

// The rows the dropped list shows, less one, so that one row of the former
// page would stay in sight, as in a list box.
int ComboBox::page_step() const
{
    const int row_px = screen().font_pixels(font().size) + 2;
    const int rows = m_drop_down_height_px > 0 ? m_drop_down_height_px / row_px : kDropDownRows;
    return std::max(1, rows - 1);
}

// A key that leaves the choice where it is runs no Click.
void ComboBox::move_to(int index)
{
    if (index != m_list_index)
        choose(index, FireEvents::Yes);
}

// Only the box with the focus steps, so that the wheel turned to scroll the
// area the box stands in does not change a value the user never chose; a
// locked box leaves the wheel to that area as well.
bool ComboBox::wheel_turned(int notches)
{
    if (m_locked || !has_focus())
        return false;
    const int direction = notches > 0 ? -1 : 1;
    // A Click handler may take the focus away: the notches left are not
    // the box's any more.
    for (int left = std::abs(notches); left > 0 && has_focus(); --left)
        if (!step(direction))
            break;
    return true;
}

bool ComboBox::step(int direction)
{
    const int next = m_list_index + direction;
    if (next < 0 || next >= list_count())
        return false;
    choose(next, FireEvents::Yes);
    return true;
}

void ComboBox::key_press_event(int& key_ascii)
{
    if (m_locked)
        return;
    if (m_style == vbComboDropdownList) {
        if (key_ascii < 32)
            return;
        int match = m_items.find_starting(static_cast<char>(key_ascii), m_list_index);
        if (match >= 0)
            choose(match, FireEvents::Yes);
        return;
    }
    if (key_ascii == vbKeyBack) {
        int length = utf8::length(m_text);
        if (length > 0)
            set_text(utf8::mid(m_text, 0, length - 1), FireEvents::Yes);
        return;
    }
    if (key_ascii >= 32)
        set_text(m_text + utf8::from_ansi(key_ascii), FireEvents::Yes);
}

}
