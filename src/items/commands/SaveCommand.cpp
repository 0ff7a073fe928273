#include "items/commands/SaveCommand.h"

#include "items/ItemEditState.h"
#include "items/commands/ReselectInTree.h"
#include "items/commands/SaveSteps.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/RegionalNumbers.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"
#include "services/ValueFields.h"

#include <functional>
#include <optional>
#include <vector>

namespace items {

namespace {

using forms::FireEvents;
using mainwindow::frmMain;

struct Refusal {
    std::function<bool(const frmMain&)> refused;
    const char* text;
    const char* title;
    forms::CommandButton* section; // shown before the focus moves; none when null
    forms::Control* focus;
};

bool parent_is_item_itself(const frmMain& f)
{
    const std::string self
        = vb::Trim(vb::UCase(vb::Trim(f.Text1.text())) + " : " + vb::UCase(vb::Trim(f.Text2.text())));
    return vb::UCase(vb::Trim(f.Combo17.text())) == self;
}

// The checks in the order they run; the first that refuses ends SAVE.
std::vector<Refusal> refusals(frmMain& f)
{
    return {
        { [](const frmMain& w) { return vb::Trim(w.Text1.text()).empty(); }, "You must enter an equipment ID.",
            "Missing Field", &f.Command6, &f.Text1 },
        { [](const frmMain& w) { return vb::InStr(w.Text1.text(), ":") > 0; },
            "Equipment ID field cannot contain a COLON (:) character.", "Invalid Character", &f.Command6, &f.Text1 },
        { [](const frmMain& w) { return vb::Trim(w.Combo2.text()).empty(); }, "You must select a category (class).",
            "Missing Field", &f.Command6, &f.Combo2 },
        { [](const frmMain& w) { return vb::InStr(w.Text19.text(), "'") > 0; },
            "Your image path cannot contain an apostrophe.", "Invalid Character", &f.Command27, &f.Command42 },
        { parent_is_item_itself, "You cannot set the parent item to the current item.", "Invalid Relationship",
            nullptr, &f.Combo17 },
    };
}

void refuse(const Refusal& refusal)
{
    forms::MsgBox(refusal.text, forms::vbCritical | forms::vbOKOnly, refusal.title);
    if (refusal.section)
        vb::skip_on_error([&] { refusal.section->fire_click(); });
    vb::skip_on_error([&] { refusal.focus->set_focus(); });
}

void to_backticks(forms::TextBox& field)
{
    const std::string text = vb::Replace(field.text(), "'", "`");
    if (text != field.text())
        field.set_text(text, FireEvents::Yes);
}

// The typed text fields whose apostrophes are stored as backticks, besides
// the identifier. The lists, the image path and the date twins are not typed.
std::vector<forms::TextBox*> typed_fields(frmMain& f)
{
    return { &f.Text2, &f.Text3, &f.Text4, &f.Text5, &f.Text25, &f.Text26, &f.Text27, &f.Text29, &f.Text7, &f.Text8,
        &f.Text9, &f.Text10, &f.Text11, &f.Text12, &f.Text13, &f.Text14, &f.Text21, &f.Text15, &f.Text16, &f.Text17,
        &f.Text18, &f.Text48, &f.Text6 };
}

// The typed fields that hold numbers, with the section that shows them.
struct NumberField {
    forms::TextBox* box;
    const char* column;
    forms::CommandButton* section;
};

std::vector<NumberField> number_fields(frmMain& f)
{
    return { { &f.Text11, "e_Purchase", &f.Command7 }, { &f.Text15, "e_Width", &f.Command8 },
        { &f.Text16, "e_Height", &f.Command8 }, { &f.Text17, "e_Depth", &f.Command8 },
        { &f.Text18, "e_Weight", &f.Command8 } };
}

// A number typed the way the user's region writes it ("1234,56" in
// Germany) is stored in the form every region reads ("1234.56"): the users
// of one site may work in several countries, and each must read the number
// the one who typed it meant. A value left as it was loaded (or copied) is
// stored as it stands, whichever region wrote it. A text that is a number
// in neither form, though the program would read it as one ("1,2,3" as
// 123), refuses the save with the field shown; false then.
bool numbers_in_stored_form(frmMain& f)
{
    const services::LoadedRow& shown
        = edit_state().gLoadedItem.loaded() ? edit_state().gLoadedItem : edit_state().gCopySource;
    for (const NumberField& field : number_fields(f)) {
        const std::string typed = vb::Trim(field.box->text());
        const std::string loaded = shown.loaded() ? vb::Trim(vb::text_of(shown.value(field.column))) : "";
        const std::optional<std::string> stored = vb::field_number_as_stored(typed, loaded);
        if (!stored) {
            services::RefuseTypedNumber(services::ItemValueField(field.column)->name, typed);
            vb::skip_on_error([&] { field.section->fire_click(); });
            vb::skip_on_error([&] { field.box->set_focus(); });
            return false;
        }
        if (*stored != typed)
            field.box->set_text(*stored, FireEvents::Yes);
    }
    return true;
}

// An edit normally keeps its identifier locked, so only a new item or a
// changed identifier is looked up. A lookup that failed has been reported
// (KD122) and refuses the save without claiming a duplicate.
bool identifier_taken(frmMain& f)
{
    const std::string id = vb::UCase(vb::Trim(f.Text1.text()));
    const bool adding = mainwindow::edit_mode_state().gEditMode == "ADD";
    if (!adding && id == vb::UCase(edit_state().gLoadedItem.key()))
        return false;
    switch (services::LookUpItemId(id)) {
    case services::ItemIdLookup::Free:
        return false;
    case services::ItemIdLookup::Failed:
        return true;
    case services::ItemIdLookup::Taken:
        break;
    }
    RefuseTakenIdentifier(adding ? ShowSection::Yes : ShowSection::No);
    return true;
}

// The attachments, template and zoom buttons came back with the card of the
// item the save showed, and stay disabled when it showed none.
void back_to_view_mode(frmMain& f)
{
    mainwindow::edit_mode_state().gEditMode = "";
    for (forms::Control* control : std::initializer_list<forms::Control*> { &f.Picture3, &f.Picture39 })
        vb::skip_on_error([&] { control->set_enabled(true); });
    vb::skip_on_error([&] { f.Label49.set_caption("ITEM DETAILS"); });
    vb::skip_on_error([&] { f.List1.fire_click(); });
    ReselectInTree(f, ExpandAgain::IfChosen);
}

}

void SaveClick()
{
    frmMain& f = mainwindow::main_window();
    for (const Refusal& refusal : refusals(f)) {
        if (refusal.refused(f)) {
            refuse(refusal);
            return;
        }
    }
    to_backticks(f.Text1);
    if (identifier_taken(f) || !numbers_in_stored_form(f))
        return;
    for (forms::TextBox* field : typed_fields(f))
        to_backticks(*field);
    if (!SaveItem())
        return; // edit mode goes on, so the item can be saved again or dropped
    back_to_view_mode(f);
}

}
