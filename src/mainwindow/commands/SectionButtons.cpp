#include "mainwindow/commands/SectionButtons.h"

#include "mainwindow/layout/frmMain.h"

#include "services/SharedState.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

#include <string>
#include <vector>

namespace mainwindow {

namespace {

using forms::CommandButton;
using forms::Control;

// The six jumps: the button, the offset its section starts at in the
// content (fixed, 120 to 125 twips above the section's heading), and the
// field it focuses.
struct SectionJump {
    CommandButton* button;
    int offset;
    Control* firstField;
};

std::vector<SectionJump> section_jumps(frmMain& f)
{
    return {
        { &f.Command6, 0, &f.Text1 },       // GENERAL
        { &f.Command10, 3120, &f.Combo12 }, // LOCATION
        { &f.Command8, 6960, &f.Text12 },   // FACILITIES
        { &f.Command7, 11879, &f.Text5 },   // FINANCIAL
        { &f.Command9, 15475, &f.Combo9 },  // COMPANY
        { &f.Command27, 16440, &f.Text48 }, // NOTES
    };
}

bool is_locked(const Control& field)
{
    if (auto* text = dynamic_cast<const TextBox*>(&field))
        return text->locked();
    if (auto* list = dynamic_cast<const ComboBox*>(&field))
        return list->locked();
    return false;
}

// The section colours are kept as decimal text; an empty text (before the
// start-up sets them) converts to no colour, and the button keeps its own.
void paint(CommandButton& button, const std::string& colour)
{
    vb::skip_on_error([&] { button.set_back_color(vb::CLng(vb::Variant(colour))); });
}

void paint_all_inactive(frmMain& f)
{
    for (CommandButton* button : f.sectionButtons())
        paint(*button, services::state().gSectionColor);
}

void scroll_bar_moved(frmMain& f)
{
    vb::skip_on_error([&] { f.Picture9.set_top(static_cast<forms::Twips>(-f.VScroll1.value())); });
    paint_all_inactive(f);
}

}

void GoToSection(int offset, Control& firstField, CommandButton& ownButton)
{
    frmMain& f = main_window();
    vb::skip_on_error([&] {
        double range = vb::CLng(vb::Variant(static_cast<double>(f.Picture9.height() - f.Picture4.height())));
        int target = range >= offset ? offset : f.VScroll1.max();
        f.Picture9.set_top(static_cast<forms::Twips>(-target));
        f.VScroll1.set_value(target, forms::FireEvents::Yes);
    });
    vb::skip_on_error([&] {
        if (!is_locked(firstField))
            firstField.set_focus();
        else
            ownButton.set_focus();
    });
    // Painted last, so the highlight outlives the scroll bar's Change that the
    // jump or the focus move may have caused.
    for (CommandButton* button : f.sectionButtons())
        if (button != &ownButton)
            paint(*button, services::state().gSectionColor);
    paint(ownButton, services::state().gSectionActiveColor);
}

void ConnectSectionButtons()
{
    forms::connect<frmMain>([](frmMain& f) {
        for (const SectionJump& jump : section_jumps(f))
            jump.button->on_click = [jump] { GoToSection(jump.offset, *jump.firstField, *jump.button); };
        f.VScroll1.on_change = [&f] { scroll_bar_moved(f); };
        f.VScroll1.on_scroll = [&f] { scroll_bar_moved(f); };
        f.VScroll1.take_wheel_over(f.Picture4);
    });
}

}
