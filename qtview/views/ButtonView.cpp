#include "qtview/views/ButtonView.h"

#include "platform/forms/CommandButton.h"
#include "qtview/Convert.h"

#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

namespace qtview {

namespace {

// A disabled button's colour: its own, mostly faded into the grey of a
// disabled control, so that a button that does nothing looks it, whatever
// its colour, as a button of the window's grey with a greyed picture does.
QColor faded(const QColor& colour)
{
    const QColor grey(212, 208, 200);
    constexpr float kOwn = 0.3f;
    auto mix = [&](int own, int other) { return static_cast<int>(own * kOwn + other * (1 - kOwn)); };
    return QColor(mix(colour.red(), grey.red()), mix(colour.green(), grey.green()), mix(colour.blue(), grey.blue()),
        colour.alpha());
}

// A disabled button's picture, faded as its colour is. The style's own
// disabled picture only turns it grey, and a picture that is grey already
// (an ABORT badge) would look as it does when the button works.
QPixmap faded(const QPixmap& picture)
{
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, faded(image.pixelColor(x, y)));
    return QPixmap::fromImage(image);
}

}

ButtonView::ButtonView(FormWindow& window, forms::CommandButton& button)
    : ControlView(window, button)
    , m_button(button)
    , m_push(new QPushButton(parent_widget()))
{
    m_push->setAutoDefault(false);
    adopt(m_push);
    apply_flat_fill();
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
    case forms::Property::Colors:
        apply_flat_fill();
        break;
    case forms::Property::Picture:
        if (m_button.picture().empty()) {
            m_push->setIcon({});
        } else {
            QPixmap pixmap(qstr(m_button.picture().path()));
            QIcon icon(pixmap);
            icon.addPixmap(faded(pixmap), QIcon::Disabled);
            m_push->setIcon(icon);
            m_push->setIconSize(pixmap.size());
        }
        break;
    default:
        break;
    }
}

// A graphical button shows exactly the colour the program gives it, filled
// flat: the style's shading would change the colours that carry meaning.
void ButtonView::apply_flat_fill()
{
    if (m_button.style() != 1)
        return;
    const QColor back = to_qcolor(m_button.back_color());
    const QColor fore = to_qcolor(m_button.fore_color());
    m_push->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %3; }"
                                         "QPushButton:pressed { border: 2px inset %3; }"
                                         "QPushButton:disabled { background-color: %5; color: %4; border-color: %6; }")
            .arg(back.name(), fore.name(), back.darker(160).name(), QColor(Qt::gray).name(), faded(back).name(),
                faded(back.darker(160)).name()));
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
