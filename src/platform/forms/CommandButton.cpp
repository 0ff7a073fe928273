/*
 * Reads access keys from captions and turns the space bar and the access key into Click. The
 * Default and Cancel roles are held by the form as one pointer each, not by the button, so giving
 * a role to one button takes it from another without the two knowing each other.
 */
#include "platform/forms/CommandButton.h"

#include "platform/forms/Form.h"

#include <cctype>

namespace forms {

int access_key_of(const std::string& caption)
{
    // Stopping one short of the end keeps a lone trailing "&" from naming a key, and i + 1 also
    // copes with an empty caption.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        // The pair is passed over whole: "A&&B&C" skips from index 1 to 3 and gives 'C'.
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(caption[i + 1]));
    }
    return 0;
}

CommandButton::CommandButton(Form& form, const Design& design)
    : Control(form, ControlKind::CommandButton, design)
    , m_caption(design.caption)
    , m_picture(load_picture(design.picture))
    , m_style(design.style)
{
    if (design.default_button)
        set_default(true);
    if (design.cancel_button)
        set_cancel(true);
}

CommandButton::~CommandButton() = default;

void CommandButton::set_caption(std::string caption)
{
    m_caption = std::move(caption);
    notify(Property::Caption);
}

bool CommandButton::is_default() const { return form().default_button() == this; }
bool CommandButton::is_cancel() const { return form().cancel_button() == this; }

void CommandButton::set_default(bool on)
{
    // Switching the role off clears it only if this button holds it; otherwise the present holder
    // would lose it.
    if (on)
        form().set_default_button(this);
    else if (is_default())
        form().set_default_button(nullptr);
    notify(Property::Style);
}

void CommandButton::set_cancel(bool on)
{
    if (on)
        form().set_cancel_button(this);
    else if (is_cancel())
        form().set_cancel_button(nullptr);
    notify(Property::Style);
}

void CommandButton::set_picture(Picture picture)
{
    m_picture = std::move(picture);
    notify(Property::Picture);
}

void CommandButton::key_up_event(int key_code, int shift)
{
    if (key_code == vbKeySpace && shift == 0)
        fire_click();
}

int CommandButton::access_key() const { return access_key_of(m_caption); }

void CommandButton::access_key_pressed()
{
    if (can_take_focus())
        set_focus();
    fire_click();
}

}
