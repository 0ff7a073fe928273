#pragma once

#include "qtview/ControlView.h"

class QGroupBox;

namespace forms {
class Frame;
}

namespace qtview {

// A frame: a group box with its caption, or a bare area without a border.
// The controls it holds are placed relative to its outer corner.
class FrameView : public ControlView {
public:
    FrameView(FormWindow& window, forms::Frame& frame);

private:
    void sync_kind(forms::Property property) override;
    void apply_colors() override;

    forms::Frame& m_frame;
    QGroupBox* m_group = nullptr;
};

}
