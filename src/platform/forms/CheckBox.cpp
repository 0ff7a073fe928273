/*
 * Brings the mouse, the space bar and the access key together in clicked_by_user, which toggles
 * through set_value and so runs Click just as an assignment from code does.
 */
#include "platform/forms/CheckBox.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Raise.h"

namespace forms {

CheckBox::CheckBox(Form& form, const Design& design)
    : Control(form, ControlKind::CheckBox, design)
    , m_caption(design.caption)
    , m_value(design.value)
    , m_style(design.style)
{
}

void CheckBox::set_caption(std::string caption)
{
    m_caption = std::move(caption);
    notify(Property::Caption);
}

void CheckBox::set_value(int value, FireEvents fire)
{
    if (value < vbUnchecked || value > vbGrayed)
        fail::invalid_property_value();
    if (value == m_value)
        return;
    // The new value is stored before Click runs, so a handler reads it, and one that sets the same
    // value again stops at the test above.
    m_value = value;
    notify(Property::Value);
    if (fire == FireEvents::Yes)
        fire_click();
}

void CheckBox::clicked_by_user(int button)
{
    // A grayed box (2) goes to 0, since only 0 turns into 1; the user can never bring about the
    // grayed state.
    if (button == vbLeftButton)
        set_value(m_value == vbUnchecked ? vbChecked : vbUnchecked, FireEvents::Yes);
}

void CheckBox::key_up_event(int key_code, int shift)
{
    if (key_code == vbKeySpace && shift == 0)
        clicked_by_user(vbLeftButton);
}

int CheckBox::access_key() const { return access_key_of(m_caption); }

void CheckBox::access_key_pressed()
{
    if (can_take_focus())
        set_focus();
    clicked_by_user(vbLeftButton);
}

}
