#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/ListItems.h"

#include <string>
#include <vector>

namespace forms {

constexpr int vbListBoxStandard = 0;
constexpr int vbListBoxCheckbox = 1;

// A list box. Click runs on every change of the selection, whether the
// mouse, the keys, ListIndex or Text made it. Rows have whole heights: the
// height read back is the height set less whatever of a row does not fit.
//
// A list box cuts an entry wider than itself, unless its design asks for a
// horizontal scroll bar (scroll_bars 1): the box then scrolls sideways as
// far as its widest entry reaches, and the bar, shown below the rows
// whether or not there is anything to scroll, takes its height from them.
class ListBox : public Control {
public:
    ListBox(Form& form, const Design& design);

    int style() const { return m_style; }
    bool sorted() const { return m_sorted; }
    bool scrolls_sideways() const { return m_scrolls_sideways; }
    // The height of the horizontal scroll bar in pixels, as the window
    // system draws it (17 at 96 dpi); 0 without one.
    int horizontal_bar_pixels() const;

    Twips height() const override;
    Twips row_height() const;

    int list_index() const { return m_list_index; }
    void set_list_index(int index, FireEvents fire); // error 380 out of range
    // The selected entry's text. Setting it selects the entry that matches
    // without regard to case; no match leaves the selection as it is.
    std::string text() const;
    void set_text(const std::string& text, FireEvents fire);

    // Standard style: whether the entry is the selected one (setting it
    // selects it). Check-box style: whether it is ticked. Error 381 out of range.
    bool selected(int index) const;
    void set_selected(int index, bool on, FireEvents fire);

    int list_count() const { return m_items.count(); }
    std::string list(int index) const;
    void set_list(int index, std::string text);
    long item_data(int index) const;
    void set_item_data(int index, long data);
    void add_item(std::string text, int index = -1);
    int new_index() const { return m_new_index; }
    void remove_item(int index);
    // Removes the rows, given in ascending order, at once (error 5 when one
    // is out of range or out of order).
    void remove_items(const std::vector<int>& rows);
    // While a removal is told (its Items notification), the rows it took
    // away, as they stood before, in ascending order; null at any other
    // time. A view drops those rows rather than read the whole list again.
    const std::vector<int>* rows_being_removed() const { return m_being_removed; }
    void clear();
    // The first entry shown. The box never scrolls past its last page, and
    // a change of selection scrolls the selected entry into sight.
    int top_index() const;
    void set_top_index(int index);
    // How many entries the box shows at once (at least one).
    int visible_rows() const;

    std::function<void()> on_item_check;

    // The user clicks a row: focus, selection (Click when it changed),
    // MouseDown, MouseUp.
    void user_click_row(int row, int button = vbLeftButton, int shift = 0);
    void user_dbl_click_row(int row);

protected:
    void clicked_by_user(int button) override;
    void key_down_event(int& key_code, int shift) override;
    void key_press_event(int& key_ascii) override;

private:
    void select(int index, FireEvents fire);
    void scroll_into_view(int index);
    // The border and the horizontal scroll bar, the height that holds no row.
    Twips around_rows() const;
    int last_top_index() const;
    int page_step() const;

    int m_style;
    bool m_sorted;
    bool m_scrolls_sideways;
    ListItems m_items;
    std::vector<bool> m_checked;
    int m_list_index = -1;
    int m_new_index = -1;
    const std::vector<int>* m_being_removed = nullptr;
    int m_top_index = 0;
};

}
