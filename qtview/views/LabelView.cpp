#include "qtview/views/LabelView.h"

#include "platform/forms/Label.h"
#include "qtview/Convert.h"

#include <QLabel>

namespace qtview {

namespace {

Qt::Alignment alignment_of(int alignment)
{
    switch (alignment) {
    case 1: return Qt::AlignRight | Qt::AlignTop;
    case 2: return Qt::AlignHCenter | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
    }
}

}

LabelView::LabelView(FormWindow& window, forms::Label& label)
    : ControlView(window, label)
    , m_label(label)
    , m_text(new QLabel(parent_widget()))
{
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    adopt(m_text);
    take_mouse();
}

void LabelView::sync_kind(forms::Property property)
{
    switch (property) {
    case forms::Property::Caption:
        m_text->setText(m_label.use_mnemonic() ? without_access_marks(m_label.caption()) : qstr(m_label.caption()));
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

void LabelView::apply_colors()
{
    ControlView::apply_colors();
    m_text->setAutoFillBackground(m_label.back_style() == 1);
}

}
