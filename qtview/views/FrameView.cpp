#include "qtview/views/FrameView.h"

#include "platform/forms/Frame.h"
#include "qtview/Convert.h"

#include <QGroupBox>
#include <QPainter>

namespace qtview {

namespace {

// A frame drawn as the windows' layouts expect: its etched line runs through
// the middle of the caption (along the top when it has none), so that what
// the layout puts a little under the frame's top, often its first control,
// lies clear of the line.
class CaptionedFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int line = title().isEmpty() ? 0 : metrics.height() / 2;
        const QRect box = rect().adjusted(0, line, -1, -1);
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::white);
        painter.drawRect(box.adjusted(1, 1, 0, 0));
        if (title().isEmpty())
            return;
        const int indent = metrics.averageCharWidth() / 2 + 2;
        const QRect caption(indent, 0, metrics.horizontalAdvance(QString(title()).remove(u'&')), metrics.height());
        painter.fillRect(caption, palette().color(backgroundRole()));
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, title());
    }
};

}

FrameView::FrameView(FormWindow& window, forms::Frame& frame)
    : ControlView(window, frame)
    , m_frame(frame)
{
    if (frame.border_style() == 0) {
        adopt(new QWidget(parent_widget()));
    } else {
        m_group = new CaptionedFrame(parent_widget());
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
