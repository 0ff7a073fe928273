#pragma once

#include "qtview/ControlView.h"

class QPushButton;

namespace forms {
class CommandButton;
}

namespace qtview {

// A command button: caption with its access key, picture, default frame.
class ButtonView : public ControlView {
public:
    ButtonView(FormWindow& window, forms::CommandButton& button);

private:
    void sync_kind(forms::Property property) override;
    bool mouse_released(QMouseEvent& event) override;
    bool mouse_double_clicked(QMouseEvent& event) override;
    void apply_flat_fill();

    forms::CommandButton& m_button;
    QPushButton* m_push;
};

}
