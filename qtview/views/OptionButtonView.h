#pragma once

#include "qtview/ControlView.h"

class QRadioButton;

namespace forms {
class OptionButton;
}

namespace qtview {

// An option button. The model keeps the groups, so Qt's own exclusivity is off.
class OptionButtonView : public ControlView {
public:
    OptionButtonView(FormWindow& window, forms::OptionButton& option);

private:
    void sync_kind(forms::Property property) override;
    bool mouse_released(QMouseEvent& event) override;
    bool mouse_double_clicked(QMouseEvent&) override { return false; }

    forms::OptionButton& m_option;
    QRadioButton* m_radio;
};

}
