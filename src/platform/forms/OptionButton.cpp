#include "platform/forms/OptionButton.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"

namespace forms {

OptionButton::OptionButton(Form& form, const Design& design)
    : Control(form, ControlKind::OptionButton, design)
    , m_caption(design.caption)
    , m_value(design.value != 0)
{
}

void OptionButton::set_caption(std::string caption)
{
    m_caption = std::move(caption);
    notify(Property::Caption);
}

void OptionButton::set_value(bool value, FireEvents fire)
{
    if (value == m_value)
        return;
    m_value = value;
    notify(Property::Value);
    if (!value)
        return;
    for (Control* control : form().controls()) {
        auto* other = dynamic_cast<OptionButton*>(control);
        if (other && other != this && other->container() == container() && other->m_value) {
            other->m_value = false;
            other->notify(Property::Value);
        }
    }
    if (fire == FireEvents::Yes)
        fire_click();
}

void OptionButton::clicked_by_user(int button)
{
    if (button == vbLeftButton)
        set_value(true, FireEvents::Yes);
}

int OptionButton::access_key() const { return access_key_of(m_caption); }

void OptionButton::access_key_pressed()
{
    if (can_take_focus())
        set_focus();
    set_value(true, FireEvents::Yes);
}

}
