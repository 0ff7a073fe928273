/*
 * Shows a label through a QLabel. Property changes arrive in sync_kind, which updates the text,
 * alignment or frame and calls apply_geometry or apply_colors where the size or colours depend on
 * the change. Both let the base class work first and then adjust its result.
 */
#include "qtview/views/LabelView.h"

#include "platform/forms/Label.h"
#include "qtview/Convert.h"

#include <QLabel>

namespace qtview {

namespace {

// Values other than 1 and 2 align left, and each result names the top because a QLabel centres its
// text vertically by default.
Qt::Alignment alignment_of(int alignment)
{
    switch (alignment) {
    case 1: return Qt::AlignRight | Qt::AlignTop;
    case 2: return Qt::AlignHCenter | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
    }
}

// The text of a disabled label: the grey of the platform's disabled texts,
// dark enough to read on the light greys of the windows.
const QColor kDisabledText(109, 109, 109);

}

LabelView::LabelView(FormWindow& window, forms::Label& label)
    : ControlView(window, label)
    , m_label(label)
    , m_text(new QLabel(parent_widget()))
{
    // Without this, a caption that looks like markup would be rendered as rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(!label.auto_size());
    adopt(m_text);
    take_mouse();
}

void LabelView::sync_kind(forms::Property property)
{
    switch (property) {
    case forms::Property::Caption:
        m_text->setText(m_label.use_mnemonic() ? without_access_marks(m_label.caption()) : qstr(m_label.caption()));
        if (m_label.auto_size())
            apply_geometry();
        break;
    case forms::Property::Font:
        if (m_label.auto_size())
            apply_geometry();
        break;
    case forms::Property::Enabled:
        apply_colors();
        break;
    case forms::Property::Style:
        m_text->setAlignment(alignment_of(m_label.alignment()));
        m_text->setFrameStyle(m_label.border_style() == 1 ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
        apply_colors();
        break;
    default:
        break;
    }
}

void LabelView::apply_geometry()
{
    ControlView::apply_geometry();
    if (!m_label.auto_size())
        return;
    // The caption's own size decides, whatever size the design gave.
    const QRect placed = m_text->geometry();
    // The frame takes its width on both sides: a text of 80 by 16 with a one-pixel frame gives a
    // label of 82 by 18.
    const int frame = 2 * m_text->frameWidth();
    const QSize text = m_text->fontMetrics().size(0, m_text->text());
    m_text->setGeometry(QRect(placed.topLeft(), QSize(text.width() + frame, text.height() + frame)));
}

void LabelView::apply_colors()
{
    ControlView::apply_colors();
    m_text->setAutoFillBackground(m_label.back_style() == 1);
    QPalette palette = m_text->palette();
    const QColor fore = to_qcolor(m_label.fore_color());
    // A label enabled in the model keeps its own colour even when a disabled container disables
    // the widget.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, m_label.enabled() ? fore : kDisabledText);
    m_text->setPalette(palette);
}

}
