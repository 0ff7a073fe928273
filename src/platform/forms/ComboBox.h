#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/ListItems.h"

#include <functional>
#include <string>
#include <vector>

namespace forms {

constexpr int vbComboDropdown = 0;
constexpr int vbComboSimple = 1;
constexpr int vbComboDropdownList = 2;

// Error raised when a drop-down list is given a text that is none of its
// entries (the text of such a list can only be one of them).
constexpr long kTextReadOnly = 383;

// A combo box: a drop-down combo (editable text) or a drop-down list.
// Choosing an entry by index or by text runs Click, even the entry already
// chosen; AddItem, RemoveItem and Clear run nothing. Editing the text of a
// drop-down combo runs Change.
class ComboBox : public Control {
public:
    ComboBox(Form& form, const Design& design);

    int style() const { return m_style; }
    bool sorted() const { return m_sorted; }
    bool locked() const { return m_locked; }
    void set_locked(bool locked);

    // On a drop-down list the text chooses the entry that matches it without
    // regard to case, and raises error 383 when none does. On a drop-down
    // combo it sets the edit text (Change) and the matching entry, if any,
    // becomes ListIndex without Click.
    const std::string& text() const { return m_text; }
    void set_text(const std::string& text, FireEvents fire);

    // -1 (nothing chosen) .. ListCount-1; anything else raises error 380.
    int list_index() const { return m_list_index; }
    void set_list_index(int index, FireEvents fire);

    int list_count() const { return m_items.count(); }
    // Entry text; "" beyond the end, error 381 below 0.
    std::string list(int index) const;
    void set_list(int index, std::string text);
    long item_data(int index) const; // error 381 out of range
    void set_item_data(int index, long data);
    // Adds an entry (in sorted place when Sorted and no index is given);
    // an index beyond ListCount raises error 5.
    void add_item(std::string text, int index = -1);
    // Adds the entries as add_item would one after another, and tells the
    // view once: a combo of a large register's items takes hundreds of
    // thousands. Entries already in the list's order each land at its end.
    void add_items(std::vector<std::string> texts);
    int new_index() const { return m_new_index; }
    void remove_item(int index); // error 5 out of range
    // Removes the rows, given in ascending order, at once (error 5 when one
    // is out of range or out of order).
    void remove_items(const std::vector<int>& rows);
    // While a removal is told (its Items notification), the rows it took
    // away, as they stood before, in ascending order; null at any other
    // time. A view drops those rows rather than read the whole list again.
    const std::vector<int>* rows_being_removed() const { return m_being_removed; }
    void clear();

    // The rows a dropped list shows until the program sets its height.
    static constexpr int kDropDownRows = 8;
    // The drop-down part, in pixels, as the window system sets it.
    int drop_down_height_px() const { return m_drop_down_height_px; }
    void set_drop_down_height_px(int height);
    int drop_down_width_px() const { return m_drop_down_width_px; }
    void set_drop_down_width_px(int width);

    std::function<void()> on_change;
    std::function<void()> on_drop_down;

    // The user picks an entry from the list: focus, then the choice with Click.
    void user_choose(int index);
    // The user edits the text of a drop-down combo (refused while Locked).
    void user_edit(std::string text);

protected:
    void key_down_event(int& key_code, int shift) override;
    void key_press_event(int& key_ascii) override;
    // With the focus, a notch chooses the entry above (away from the user)
    // or below, as the arrow keys do.
    bool wheel_turned(int notches) override;

private:
    void choose(int index, FireEvents fire);
    // Chooses the next entry (DIRECTION 1) or the one before (-1), with
    // Click; false at either end.
    bool step(int direction);
    void move_to(int index);
    int page_step() const;

    int m_style;
    bool m_sorted;
    bool m_locked;
    ListItems m_items;
    std::string m_text;
    int m_list_index = -1;
    int m_new_index = -1;
    const std::vector<int>* m_being_removed = nullptr;
    int m_drop_down_height_px = 0;
    int m_drop_down_width_px = 0;
};

}
