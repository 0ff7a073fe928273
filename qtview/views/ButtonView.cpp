#include "qtview/views/ButtonView.h"

#include "platform/forms/CommandButton.h"
#include "qtview/Convert.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

namespace qtview {

ButtonView::ButtonView(FormWindow& window, forms::CommandButton& button)
    : ControlView(window, button)
    , m_button(button)
    , m_push(new QPushButton(parent_widget()))
{
    m_push->setAutoDefault(false);
    adopt(m_push);
    QObject::connect(m_push, &QPushButton::clicked, this, [this] {
        if (!mirroring())
            to_model([this] { m_button.user_click(); });
    });
}

void ButtonView::sync_kind(forms::Property property)
{
    switch (property) {
    case forms::Property::Caption:
        m_push->setText(qstr(m_button.caption()));
        break;
    case forms::Property::Style:
        m_push->setDefault(m_button.is_default());
        break;
    case forms::Property::Picture:
        if (m_button.picture().empty()) {
            m_push->setIcon({});
        } else {
            QPixmap pixmap(qstr(m_button.picture().path()));
            m_push->setIcon(pixmap);
            m_push->setIconSize(pixmap.size());
        }
        break;
    default:
        break;
    }
}

// The left button's click arrives as the button's clicked signal, which
// also tells a press released outside the button apart.
bool ButtonView::mouse_released(QMouseEvent& event)
{
    if (event.button() == Qt::LeftButton)
        return false;
    return ControlView::mouse_released(event);
}

// A second click in quick succession is one more click for a button.
bool ButtonView::mouse_double_clicked(QMouseEvent&)
{
    return false;
}

}
