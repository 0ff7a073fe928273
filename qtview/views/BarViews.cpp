/*
 * Ties a Qt scroll bar and a Qt progress bar to their model controls. The scroll bar's signals
 * carry the user's steps and drags to the model, and sync_kind carries the model's range and value
 * back to either widget. The signal handlers do nothing while mirroring() holds.
 */
#include "qtview/views/BarViews.h"

#include "platform/forms/ProgressBar.h"
#include "platform/forms/VScrollBar.h"
#include "qtview/ModelCall.h"

#include <QProgressBar>
#include <QScrollBar>

#include <algorithm>

namespace qtview {

ScrollBarView::ScrollBarView(FormWindow& window, forms::VScrollBar& bar)
    : ControlView(window, bar)
    , m_bar(bar)
    , m_scroll(new QScrollBar(Qt::Vertical, parent_widget()))
{
    adopt(m_scroll);
    QObject::connect(m_scroll, &QScrollBar::actionTriggered, this, [this](int action) { this->action(action); });
    QObject::connect(m_scroll, &QScrollBar::sliderMoved, this, [this](int value) {
        if (!mirroring())
            model_call([&] { m_bar.user_drag_thumb(from_qt(value)); });
    });
    QObject::connect(m_scroll, &QScrollBar::sliderReleased, this, [this] {
        if (!mirroring())
            to_model([this] { m_bar.user_release_thumb(); });
    });
}

// A bar may run from a larger Min at the top down to a smaller Max at the
// bottom; Qt's range always grows downwards, so such a bar is mirrored.
int ScrollBarView::to_qt(int value) const
{
    // With Min 100 and Max 0, the value 100 becomes 0, Qt's top, and 30 becomes 70.
    return m_bar.min() <= m_bar.max() ? value : m_bar.min() + m_bar.max() - value;
}

int ScrollBarView::from_qt(int value) const
{
    // The mirroring is its own inverse: 70 goes back to 100 + 0 - 70 = 30.
    return to_qt(value);
}

void ScrollBarView::action(int action)
{
    if (mirroring() || detached())
        return;
    // Positive is towards the bottom, as in Qt; the sign is not turned for a mirrored bar.
    int delta = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: delta = m_bar.small_change(); break;
    case QAbstractSlider::SliderSingleStepSub: delta = -m_bar.small_change(); break;
    case QAbstractSlider::SliderPageStepAdd: delta = m_bar.large_change(); break;
    case QAbstractSlider::SliderPageStepSub: delta = -m_bar.large_change(); break;
    default: return; // dragging is told by sliderMoved
    }
    model_call([&] { m_bar.user_step(delta); });
    // The slider applies the action after this signal; it lands where the model says.
    if (!detached())
        m_scroll->setSliderPosition(to_qt(m_bar.value()));
}

void ScrollBarView::sync_kind(forms::Property property)
{
    if (property != forms::Property::Value)
        return;
    // Qt needs the smaller bound first. The range is set before the value because setValue clamps
    // to the range in force.
    m_scroll->setRange(std::min(m_bar.min(), m_bar.max()), std::max(m_bar.min(), m_bar.max()));
    m_scroll->setSingleStep(std::max(1, m_bar.small_change()));
    m_scroll->setPageStep(std::max(1, m_bar.large_change()));
    // While the user holds the thumb, the model's value does not pull it away.
    if (!m_scroll->isSliderDown())
        m_scroll->setValue(to_qt(m_bar.value()));
}

ProgressBarView::ProgressBarView(FormWindow& window, forms::ProgressBar& bar)
    : ControlView(window, bar)
    , m_bar(bar)
    , m_progress(new QProgressBar(parent_widget()))
{
    m_progress->setTextVisible(false);
    adopt(m_progress);
    take_mouse();
}

void ProgressBarView::sync_kind(forms::Property property)
{
    if (property != forms::Property::Value)
        return;
    // The range goes first: QProgressBar ignores a value outside its current range.
    m_progress->setRange(m_bar.min(), m_bar.max());
    m_progress->setValue(m_bar.value());
}

}
