#include "items/commands/SaveCommand.h"

#include "items/EquipRecord.h"
#include "items/ItemEditState.h"
#include "items/commands/ReselectInTree.h"
#include "items/commands/SaveSteps.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"
#include "services/ValueReaders.h"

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

// The section button that shows a detail field, found by the section number
// in its Tag; none past the buttons that show sections.
forms::CommandButton* section_of(frmMain& f, const forms::Control& field)
{
    const auto sections = f.sectionButtons();
    const double number = vb::Val(field.tag());
    if (number < 1 || number > static_cast<double>(sections.size()))
        return nullptr;
    return sections[static_cast<std::size_t>(number) - 1];
}

struct NumberBox {
    const services::ValueField* field;
    forms::TextBox* box;
};

// The detail fields the user types numbers into, as the table of value
// fields names their columns.
std::vector<NumberBox> number_boxes(frmMain& f)
{
    std::vector<NumberBox> boxes;
    for (const EquipColumn& column : equip_columns(f)) {
        const services::ValueField* field = services::ItemValueField(column.name);
        auto* box = dynamic_cast<forms::TextBox*>(column.control);
        if (field && field->kind == services::ValueKind::Number && box)
            boxes.push_back({ field, box });
    }
    return boxes;
}

// Every typed number is read by the one reader of typed numbers, so that it
// is stored in the form every region reads ("1234,56" typed in Germany as
// "1234.56"); a value left as it was loaded (or copied) is stored as it
// stands. A number the reader refuses (one that is none in either form, or
// does not fit its column) refuses the save with the field shown; false
// then.
bool numbers_in_stored_form(frmMain& f)
{
    const services::LoadedRow& shown
        = edit_state().gLoadedItem.loaded() ? edit_state().gLoadedItem : edit_state().gCopySource;
    for (const NumberBox& number_box : number_boxes(f)) {
        const services::ValueField* field = number_box.field;
        forms::TextBox* box = number_box.box;
        const std::string typed = vb::Trim(box->text());
        const std::string loaded = shown.loaded() ? vb::Trim(vb::text_of(shown.value(std::string(field->column)))) : "";
        const services::ValueIn number = services::TypedNumber(*field, typed, loaded);
        if (number.refused()) {
            services::RefuseTypedNumber(number);
            if (forms::CommandButton* section = section_of(f, *box))
                vb::skip_on_error([&] { section->fire_click(); });
            vb::skip_on_error([&] { box->set_focus(); });
            return false;
        }
        if (number.stored != typed)
            box->set_text(number.stored, FireEvents::Yes);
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
    if (!adding && id == services::HeldItemId(edit_state().gLoadedItem.key()))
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

void KeepWholeNumbers(frmMain& f)
{
    for (const NumberBox& number : number_boxes(f))
        number.box->set_max_length(0);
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
