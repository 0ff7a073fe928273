#include "mainwindow/layout/DetailPane.h"

#include "mainwindow/layout/Rights.h"
#include "mainwindow/layout/frmMain.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

#include <cmath>

namespace mainwindow {

void ScrollFieldIntoView()
{
    frmMain& f = main_window();
    forms::Control* control = f.active_control();
    if (!control)
        return; // nothing has the focus, so there is nothing to bring into view

    // The control's place in the content: its section panel's top (found by
    // the section number in its Tag) plus its own top.
    double section = 0;
    const auto panels = f.sectionPanels();
    for (int k = 1; k <= 8; ++k)
        vb::skip_on_error([&] {
            if (vb::Val(control->tag()) == k)
                section = vb::CInt(vb::Variant(static_cast<double>(panels[k - 1]->top())));
        });
    const double top = control->top();
    const double height = control->height();

    vb::skip_on_error([&] {
        if (f.Picture9.top() + section + top < 0)
            f.Picture9.set_top(static_cast<forms::Twips>(-(section + top)));
    });
    // Below wins over above: a control taller than the viewport ends with its
    // bottom edge in view.
    vb::skip_on_error([&] {
        if (f.Picture9.top() + section + top + height > f.Picture4.height())
            f.Picture9.set_top(static_cast<forms::Twips>(f.Picture4.height() - height - top - section - 90));
    });
    vb::skip_on_error([&] {
        f.VScroll1.set_value(vb::CInt(vb::Variant(std::fabs(static_cast<double>(f.Picture9.top())))),
            forms::FireEvents::Yes);
    });
}

void SetDetailContentVisible(bool visible)
{
    frmMain& f = main_window();
    vb::skip_on_error([&] { f.Picture9.set_visible(visible); });
    vb::skip_on_error([&] { f.Image3.set_visible(visible); });
    ApplyItemCommandRights();
}

void SetItemCardShown(bool shown)
{
    frmMain& f = main_window();
    SetDetailContentVisible(shown);
    vb::skip_on_error([&] { f.VScroll1.set_visible(shown); });
    for (forms::CommandButton* button : { &f.Command12, &f.Command14, &f.Command48 })
        vb::skip_on_error([&] { button->set_enabled(shown); });
}

}
