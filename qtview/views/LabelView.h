#pragma once

#include "qtview/ControlView.h"

class QLabel;

namespace forms {
class Label;
}

namespace qtview {

// A label: its caption wraps at word boundaries within its size, as a
// label of that height shows it; a transparent label lets what lies under
// it show through. An auto-sized label takes the size of its caption on
// one line, growing from its top left corner. A label keeps its colours in
// a disabled container; disabled itself, it is drawn in a grey that stays
// legible.
class LabelView : public ControlView {
public:
    LabelView(FormWindow& window, forms::Label& label);

private:
    void sync_kind(forms::Property property) override;
    void apply_geometry() override;
    void apply_colors() override;

    forms::Label& m_label;
    QLabel* m_text;
};

}
