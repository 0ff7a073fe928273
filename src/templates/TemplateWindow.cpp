#include "templates/TemplateWindow.h"

#include "services/ValueFields.h"

#include "templates/LoadTemplateFields.h"
#include "templates/TemplateCopy.h"
#include "templates/TemplateRights.h"
#include "templates/TemplateSaves.h"
#include "templates/frmTemplate.h"

#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "services/ItemRegistry.h"
#include "services/ValueFields.h"
#include "services/windows/WindowDesign.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <initializer_list>

namespace templates {

namespace {

constexpr int kEnter = 13;
constexpr int kBar = 124; // separates the fields of exported texts

void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

void set_enabled(std::initializer_list<forms::CommandButton*> buttons, bool enabled)
{
    for (forms::CommandButton* button : buttons)
        skip([&] { button->set_enabled(enabled); });
}

void LockTitles(frmTemplate& w)
{
    for (int row = 1; row <= kTemplateRows; ++row) {
        forms::TextBox& box = w.TitleBox(row);
        skip([&] { box.set_back_color(design::kGrey); });
        skip([&] { box.set_locked(true); });
        skip([&] { box.set_border_style(design::kBorderNone); });
    }
}

void UnlockTitles(frmTemplate& w)
{
    for (int row = 1; row <= kTemplateRows; ++row) {
        forms::TextBox& box = w.TitleBox(row);
        skip([&] { box.set_locked(false); });
        skip([&] { box.set_border_style(design::kBorderSingle); });
        skip([&] { box.set_back_color(design::kWhite); });
    }
}


void ShowReadOnly(frmTemplate& w)
{
    for (forms::CommandButton* button : { &w.Command1, &w.Command2, &w.Command3, &w.Command4, &w.Command5 })
        skip([&] { button->set_visible(false); });
    skip([&] { w.Command31.set_left(w.Command4.left()); });
}

void LoadWindow(frmTemplate& w)
{
    skip([&] { w.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    if (services::window_design::LargeFonts())
        skip([&] { w.Picture3.move(w.scale_width() - 1450, 390); });
}

void CloseWindow(frmTemplate& w)
{
    skip([&] { w.unload(); });
}

// Row by row, title then value; the last value leads to EDIT.
forms::Control& NextInChain(frmTemplate& w, const forms::TextBox& box)
{
    for (int row = 1; row <= kTemplateRows; ++row) {
        if (&box == &w.TitleBox(row))
            return w.ValueBox(row);
        if (&box == &w.ValueBox(row))
            return row < kTemplateRows ? static_cast<forms::Control&>(w.TitleBox(row + 1)) : w.Command4;
    }
    return w.Command4;
}

// A value whose title names a number takes whatever is typed or pasted,
// however long: the save refuses a number longer than its column with a
// word, where the box would cut it short into another number. Any other
// value is cut at its column's length as it is typed.
void FitValueBoxToTitle(frmTemplate& w, int row)
{
    const bool number = services::TemplateValueField(w.TitleBox(row).text()) != nullptr;
    skip([&] { w.ValueBox(row).set_max_length(number ? 0 : kTemplateValueLength); });
}

void ConnectBoxKeys(frmTemplate& w, forms::TextBox& box)
{
    box.on_key_press = [&w, &box](int& keyAscii) {
        if (keyAscii == kBar) {
            keyAscii = 0;
            return;
        }
        if (keyAscii != kEnter)
            return;
        keyAscii = 0;
        forms::Control& next = NextInChain(w, box);
        skip([&] { next.set_focus(); }); // a hidden or disabled target leaves the focus here
    };
}

}

void OpenTemplateWindow(const std::string& templateName, TemplateOpening opening)
{
    // The item shown while nothing is added, copied or edited is a stored
    // one: when it is no longer, another copy deleted it, and the window has
    // no item's values to show.
    const bool shownStored = mainwindow::edit_mode_state().gEditMode.empty();
    if (LoadTemplateFields(templateName) == TemplateItem::NotStored && shownStored) {
        const std::string id = TemplateItemId();
        // Loaded only to be filled: nothing of the gone item stays behind.
        skip([] { forms::instance<frmTemplate>().unload(); });
        loaded_template_fields() = {};
        services::LetGoOfDeletedItem(id);
        return;
    }
    frmTemplate& w = forms::instance<frmTemplate>();
    skip([&] { w.Picture1.set_picture(mainwindow::main_window().Picture1.picture()); });
    if (opening == TemplateOpening::ReadOnly)
        ShowReadOnly(w);
    else
        SetTemplateViewMode();
    skip([&] { w.show(forms::Modal::Yes); });
}

void SetTemplateViewMode()
{
    frmTemplate& w = forms::instance<frmTemplate>();
    const TemplateRights rights = CurrentTemplateRights();
    set_enabled({ &w.Command1, &w.Command2, &w.Command5 }, false);
    set_enabled({ &w.Command3 }, rights.deleteValues);
    set_enabled({ &w.Command4 }, rights.edit);
    set_enabled({ &w.Command25, &w.Command31 }, true);
    LockTitles(w);
    for (int row = 1; row <= kTemplateRows; ++row)
        skip([&] { w.ValueBox(row).set_locked(true); });
}

void BeginTemplateEdit()
{
    frmTemplate& w = forms::instance<frmTemplate>();
    set_enabled({ &w.Command1 }, true);
    if (CurrentTemplateRights().titles) {
        set_enabled({ &w.Command2 }, true);
        UnlockTitles(w);
    } else {
        set_enabled({ &w.Command2 }, false);
        LockTitles(w);
    }
    set_enabled({ &w.Command5 }, true);
    set_enabled({ &w.Command3, &w.Command4, &w.Command25, &w.Command31 }, false);
    for (int row = 1; row <= kTemplateRows; ++row)
        skip([&] { w.ValueBox(row).set_locked(false); });
    for (int row = 1; row <= kTemplateRows; ++row) {
        forms::TextBox& title = w.TitleBox(row);
        if (title.text() == "(undefined)")
            skip([&] { title.set_text("", forms::FireEvents::Yes); });
    }
    if (w.AllTitlesEmpty())
        set_enabled({ &w.Command1 }, false); // no values without a field to hold them
    skip([&] { w.TitleBox(1).set_focus(); });
}

void AbortTemplateEdit()
{
    std::string name;
    skip([&] { name = mainwindow::main_window().Combo18.text(); });
    LoadTemplateFields(vb::Trim(vb::UCase(name)));
    SetTemplateViewMode();
}

void ConnectTemplateWindow()
{
    forms::connect<frmTemplate>([](frmTemplate& w) {
        w.on_load = [&w] { LoadWindow(w); };
        w.Command4.on_click = [] { BeginTemplateEdit(); };
        w.Command5.on_click = [] { AbortTemplateEdit(); };
        w.Command25.on_click = [&w] { CloseWindow(w); };
        w.Command1.on_click = [] { SaveTemplateValues(); };
        w.Command2.on_click = [] { SaveTemplateDefinition(); };
        w.Command3.on_click = [] { DeleteTemplateValues(); };
        w.Command31.on_click = [] { ShowTemplateCopyWindow(); };
        for (int row = 1; row <= kTemplateRows; ++row) {
            ConnectBoxKeys(w, w.TitleBox(row));
            ConnectBoxKeys(w, w.ValueBox(row));
            w.TitleBox(row).on_change = [&w, row] { FitValueBoxToTitle(w, row); };
        }
    });
}

}
