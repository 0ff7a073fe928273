/*
 * Lets the user choose one option among those sharing a container. Mouse, arrow keys and access
 * key all end in set_value, which sets the option, clears the others and then fires Click if
 * asked. The arrow keys walk the list from group(), which follows the form's tab order, and
 * group_tab_stop picks from the same list.
 */
#include "platform/forms/OptionButton.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"

#include <algorithm>

namespace forms {

namespace {

// The option an arrow key moves to: the next (or previous) one of the group
// that can take the focus, round from the last to the first.
OptionButton* neighbour_in_group(const OptionButton& from, bool forwards)
{
    std::vector<OptionButton*> group = from.group();
    // The starting option stays in even when it cannot take the focus, since the step is counted
    // from its place.
    std::erase_if(group, [&](const OptionButton* option) { return option != &from && !option->can_take_focus(); });
    if (!forwards)
        std::reverse(group.begin(), group.end());
    const auto at = std::find(group.begin(), group.end(), &from);
    // For an option alone in its group, the wrap below would give back the option itself.
    if (at == group.end() || group.size() < 2)
        return nullptr;
    return std::next(at) == group.end() ? group.front() : *std::next(at);
}

}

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
    // Choosing the option already chosen ends here, so it fires no second Click.
    if (value == m_value)
        return;
    m_value = value;
    notify(Property::Value);
    // Clearing an option chooses no other in its place and fires no Click, so a group can be left
    // with none chosen.
    if (!value)
        return;
    for (Control* control : form().controls()) {
        auto* other = dynamic_cast<OptionButton*>(control);
        if (other && other != this && other->container() == container() && other->m_value) {
            other->m_value = false;
            other->notify(Property::Value);
        }
    }
    // Click comes last, so that its handler finds the other options already cleared.
    if (fire == FireEvents::Yes)
        fire_click();
}

std::vector<OptionButton*> OptionButton::group() const
{
    std::vector<OptionButton*> members;
    for (Control* control : form().tab_order()) {
        auto* option = dynamic_cast<OptionButton*>(control);
        if (option && option->container() == container())
            members.push_back(option);
    }
    return members;
}

OptionButton* OptionButton::group_tab_stop() const
{
    OptionButton* first = nullptr;
    for (OptionButton* option : group()) {
        if (!option->takes_tab())
            continue;
        if (option->value())
            return option;
        if (!first)
            first = option;
    }
    return first;
}

void OptionButton::clicked_by_user(int button)
{
    if (button == vbLeftButton)
        set_value(true, FireEvents::Yes);
}

void OptionButton::key_down_event(int& key_code, int shift)
{
    if (shift != 0)
        return;
    const bool forwards = key_code == vbKeyDown || key_code == vbKeyRight;
    if (!forwards && key_code != vbKeyUp && key_code != vbKeyLeft)
        return;
    OptionButton* next = neighbour_in_group(*this, forwards);
    if (!next)
        return;
    next->set_focus();
    next->set_value(true, FireEvents::Yes);
}

int OptionButton::access_key() const { return access_key_of(m_caption); }

void OptionButton::access_key_pressed()
{
    // An option that cannot take the focus is still chosen below.
    if (can_take_focus())
        set_focus();
    set_value(true, FireEvents::Yes);
}

}
