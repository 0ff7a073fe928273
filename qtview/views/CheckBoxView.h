#pragma once

#include "qtview/ControlView.h"

class QCheckBox;

namespace forms {
class CheckBox;
}

namespace qtview {

// A check box; its value (checked, unchecked, greyed) is the model's.
class CheckBoxView : public ControlView {
public:
    CheckBoxView(FormWindow& window, forms::CheckBox& box);

private:
    void sync_kind(forms::Property property) override;
    bool mouse_released(QMouseEvent& event) override;
    bool mouse_double_clicked(QMouseEvent&) override { return false; }

    forms::CheckBox& m_box;
    QCheckBox* m_check;
};

}
