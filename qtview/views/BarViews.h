#pragma once

#include "qtview/ControlView.h"

class QProgressBar;
class QScrollBar;

namespace forms {
class ProgressBar;
class VScrollBar;
}

namespace qtview {

// A vertical scroll bar. Dragging the thumb runs Scroll at each position
// and Change when it is let go; the arrows and the track step by
// SmallChange and LargeChange. Where the thumb ends up is the model's.
class ScrollBarView : public ControlView {
public:
    ScrollBarView(FormWindow& window, forms::VScrollBar& bar);

private:
    void sync_kind(forms::Property property) override;
    bool mouse_released(QMouseEvent&) override { return false; }
    bool mouse_double_clicked(QMouseEvent&) override { return false; }
    void action(int action);
    int to_qt(int value) const;
    int from_qt(int value) const;

    forms::VScrollBar& m_bar;
    QScrollBar* m_scroll;
};

class ProgressBarView : public ControlView {
public:
    ProgressBarView(FormWindow& window, forms::ProgressBar& bar);

private:
    void sync_kind(forms::Property property) override;

    forms::ProgressBar& m_bar;
    QProgressBar* m_progress;
};

}
