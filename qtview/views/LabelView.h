#pragma once

#include "qtview/ControlView.h"

class QLabel;

namespace forms {
class Label;
}

namespace qtview {

// A label: its caption wraps at word boundaries within its size, as a
// label of that height shows it; a transparent label lets what lies under
// it show through.
class LabelView : public ControlView {
public:
    LabelView(FormWindow& window, forms::Label& label);

private:
    void sync_kind(forms::Property property) override;
    void apply_colors() override;

    forms::Label& m_label;
    QLabel* m_text;
};

}
