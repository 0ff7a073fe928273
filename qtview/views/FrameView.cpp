#include "qtview/views/FrameView.h"

#include "platform/forms/Frame.h"
#include "qtview/Convert.h"

#include <QGroupBox>

namespace qtview {

FrameView::FrameView(FormWindow& window, forms::Frame& frame)
    : ControlView(window, frame)
    , m_frame(frame)
{
    if (frame.border_style() == 0) {
        adopt(new QWidget(parent_widget()));
    } else {
        m_group = new QGroupBox(parent_widget());
        adopt(m_group);
    }
    take_mouse();
}

void FrameView::sync_kind(forms::Property property)
{
    if (property == forms::Property::Caption && m_group)
        m_group->setTitle(qstr(m_frame.caption()));
}

void FrameView::apply_colors()
{
    ControlView::apply_colors();
    widget()->setAutoFillBackground(true);
}

}
