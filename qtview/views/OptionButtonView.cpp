/*
 * Ties a Qt radio button to the model's option button in both directions. A click anywhere in the
 * widget's rectangle is passed on as user_click unless the view is mirroring, and sync_kind copies
 * the model's caption and value back onto the widget.
 */
#include "qtview/views/OptionButtonView.h"

#include "platform/forms/OptionButton.h"
#include "qtview/Convert.h"

#include <QMouseEvent>
#include <QRadioButton>

namespace qtview {

namespace {

// A click anywhere on the control chooses the option.
class WholeRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& at) const override { return rect().contains(at); }
};

}

OptionButtonView::OptionButtonView(FormWindow& window, forms::OptionButton& option)
    : ControlView(window, option)
    , m_option(option)
    , m_radio(new WholeRadioButton(parent_widget()))
{
    // With this on, Qt would uncheck the other radio buttons of the same parent by itself,
    // whatever the model holds.
    m_radio->setAutoExclusive(false);
    adopt(m_radio);
    // The clicked signal is not sent by setChecked, so a value copied over in sync_kind does not
    // come back as a click.
    QObject::connect(m_radio, &QRadioButton::clicked, this, [this] {
        if (!mirroring())
            to_model([this] { m_option.user_click(); });
    });
}

void OptionButtonView::sync_kind(forms::Property property)
{
    switch (property) {
    case forms::Property::Caption:
        m_radio->setText(qstr(m_option.caption()));
        break;
    case forms::Property::Value:
        m_radio->setChecked(m_option.value());
        break;
    default:
        break;
    }
}

bool OptionButtonView::mouse_released(QMouseEvent& event)
{
    if (event.button() == Qt::LeftButton)
        return false;
    return ControlView::mouse_released(event);
}

}
