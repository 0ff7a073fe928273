#include "qtview/views/CheckBoxView.h"

#include "platform/forms/CheckBox.h"
#include "qtview/Convert.h"

#include <QCheckBox>
#include <QMouseEvent>

namespace qtview {

namespace {

// A click anywhere on the control ticks the box, not only on its mark and text.
class WholeCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& at) const override { return rect().contains(at); }
};

}

CheckBoxView::CheckBoxView(FormWindow& window, forms::CheckBox& box)
    : ControlView(window, box)
    , m_box(box)
    , m_check(new WholeCheckBox(parent_widget()))
{
    m_check->setTristate(true);
    adopt(m_check);
    // Qt has toggled its box by then; the model toggles its value, and the
    // mirror afterwards shows the model's.
    QObject::connect(m_check, &QCheckBox::clicked, this, [this] {
        if (!mirroring())
            to_model([this] { m_box.user_click(); });
    });
}

void CheckBoxView::sync_kind(forms::Property property)
{
    switch (property) {
    case forms::Property::Caption:
        m_check->setText(qstr(m_box.caption()));
        break;
    case forms::Property::Value:
        m_check->setCheckState(m_box.value() == forms::vbChecked ? Qt::Checked
                : m_box.value() == forms::vbGrayed                ? Qt::PartiallyChecked
                                                                   : Qt::Unchecked);
        break;
    default:
        break;
    }
}

bool CheckBoxView::mouse_released(QMouseEvent& event)
{
    if (event.button() == Qt::LeftButton)
        return false;
    return ControlView::mouse_released(event);
}

}
