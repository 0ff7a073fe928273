/*
 * Keeps a menu's caption and check mark, passing each change on through notify, and finds the
 * menu's entries by searching the form's controls.
 */
#include "platform/forms/Menu.h"

#include "platform/forms/Form.h"

namespace forms {

Menu::Menu(Form& form, const Design& design)
    : Control(form, ControlKind::Menu, design)
    , m_caption(design.caption)
    , m_checked(design.checked)
{
}

void Menu::set_caption(std::string caption)
{
    m_caption = std::move(caption);
    notify(Property::Caption);
}

void Menu::set_checked(bool on)
{
    m_checked = on;
    notify(Property::Checked);
}

// Only direct entries are found: those of a submenu name the submenu as their container.
std::vector<Menu*> Menu::items() const
{
    std::vector<Menu*> result;
    for (Control* control : form().controls())
        if (control->container() == this)
            if (auto* item = dynamic_cast<Menu*>(control))
                result.push_back(item);
    return result;
}

}
