#pragma once

#include "qtview/ControlView.h"

#include <memory>

class QListView;

namespace forms {
class ListBox;
}

namespace qtview {

class EntryModel;
class WidestEntry;

// A list box over a model of its entries (QListView, rows of one height),
// so that 100,000 entries stay responsive. The model owns the selection:
// a click on a row goes to the model, which selects it and runs Click, and
// the view shows what the model selected. With check boxes, a click on a
// row's box ticks it.
class ListBoxView : public ControlView {
public:
    ListBoxView(FormWindow& window, forms::ListBox& list);
    ~ListBoxView() override;

    QListView* list_view() const { return m_view; }

private:
    void sync_kind(forms::Property property) override;
    void apply_font() override;
    bool mouse_pressed(QMouseEvent& event) override;
    bool mouse_released(QMouseEvent&) override { return true; }
    bool mouse_double_clicked(QMouseEvent& event) override;
    void apply_selection();
    void apply_top_index();
    int row_at(QMouseEvent& event) const;
    // A list that scrolls sideways: its rows as wide as its widest entry,
    // measured as entries come (an entry added: that one alone).
    void scroll_sideways();
    void widen_rows();

    forms::ListBox& m_list;
    QListView* m_view;
    EntryModel* m_entries;
    bool m_feeding = false;
    std::unique_ptr<WidestEntry> m_widest; // when the list scrolls sideways
    int m_measured = 0;                    // the entries it has measured
};

}
