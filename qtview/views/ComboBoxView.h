#pragma once

#include "qtview/ControlView.h"

namespace forms {
class ComboBox;
}

namespace qtview {

class EntryModel;
class ComboWidget;

// A combo box: an editable QComboBox for a drop-down combo, a fixed one
// for a drop-down list, over a model of its entries. Choosing an entry
// from the drop-down goes to the model (Click); the drop-down takes the
// height and width the model asks for.
class ComboBoxView : public ControlView {
public:
    ComboBoxView(FormWindow& window, forms::ComboBox& combo);

private:
    void sync_kind(forms::Property property) override;
    void apply_font() override;
    bool shows_focus_itself() const override { return true; }
    // The model steps the box only while it has the focus; a box without
    // it leaves the wheel to the area it stands in.
    bool wheel_to_model() const override { return true; }
    void apply_choice();
    void apply_drop_down_size();

    forms::ComboBox& m_combo;
    ComboWidget* m_box;
    EntryModel* m_entries;
};

}
