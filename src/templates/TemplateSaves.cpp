#include "templates/TemplateSaves.h"

#include "templates/LoadTemplateFields.h"
#include "templates/TemplateRows.h"
#include "templates/TemplateWindow.h"
#include "templates/frmTemplate.h"

#include "items/ItemEditState.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "services/Databases.h"
#include "services/ItemRegistry.h"
#include "services/ItemRows.h"
#include "services/LoggedChanges.h"
#include "services/LoadedRow.h"
#include "services/LookupValues.h"
#include "services/SharedState.h"
#include "services/ValueReaders.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

#include <array>
#include <optional>
#include <string>

namespace templates {

namespace {

const vb::FailureReport kValuesReport { "KD152", "Update Failed", "Could not update database." };
const vb::FailureReport kDefinitionReport { "KD153", "Update Failed", "Could not update database." };
const vb::FailureReport kDeleteReport { "KD154", "Update Failed", "Could not update database." };

// What the box about a load that failed calls the window's rows.
constexpr const char* kWhat = "template";

using Texts = std::array<std::string, kTemplateRows>;

// The template and the item are always the main window's.
struct Subject {
    std::string templateName;
    std::string itemId;
};

Subject CurrentSubject()
{
    const mainwindow::frmMain& f = mainwindow::main_window();
    Subject s;
    vb::skip_on_error([&] { s.templateName = vb::Trim(vb::UCase(f.Combo18.text())); });
    s.itemId = TemplateItemId();
    return s;
}

// Stored texts keep apostrophes out: the box shows the backtick that will be
// stored, and the stored text is trimmed and upper-cased.
void ReplaceApostrophes(forms::TextBox& box)
{
    vb::skip_on_error([&] { box.set_text(vb::Replace(box.text(), "'", "`"), forms::FireEvents::Yes); });
}

// A useful life or salvage value is read by the one reader of typed
// numbers, as the item's price is: typed the region's way ("100,75" in
// Germany) it is stored in the form every region reads ("100.75"); one left
// as loaded stays as it is. A number the reader refuses refuses the save
// with its box focused; false then.
bool NumbersInStoredForm(frmTemplate& w)
{
    const auto& shown = loaded_template_fields().shownValues;
    for (int row = 1; row <= kTemplateRows; ++row) {
        forms::TextBox& box = w.ValueBox(row);
        const services::ValueField* field = services::TemplateValueField(w.TitleBox(row).text());
        if (!field)
            continue;
        const std::string typed = vb::Trim(box.text());
        const services::ValueIn number = services::TypedNumber(*field, typed, shown.at(row - 1));
        if (number.refused()) {
            services::RefuseTypedNumber(number);
            vb::skip_on_error([&] { box.set_focus(); });
            return false;
        }
        if (number.stored != typed)
            vb::skip_on_error([&] { box.set_text(number.stored, forms::FireEvents::Yes); });
    }
    return true;
}

template<typename BoxOf>
Texts StoredTexts(BoxOf boxOf)
{
    Texts texts;
    for (int row = 1; row <= kTemplateRows; ++row)
        texts.at(row - 1) = vb::Trim(vb::UCase(boxOf(row).text()));
    return texts;
}

void ConfirmSuccess(const std::string& text)
{
    if (!services::state().keys.gBypassConfirm)
        forms::MsgBox(text, forms::vbInformation | forms::vbOKOnly, "Success");
}

void ShowStored(const std::string& templateName)
{
    LoadTemplateFields(templateName);
    SetTemplateViewMode();
}

bool IdentifierTaken(dao::Database& db, const std::string& itemId) { return services::ItemIsStored(db, itemId); }

// Whether the rows kept at the window's load are the ones of `key` and are
// still stored as they were.
bool StillAsLoaded(dao::Database& db, const services::LoadedRow& loaded, const std::string& key)
{
    return loaded.loaded() && loaded.key() == key && loaded.StillStored(db);
}

enum class Outcome {
    Stored,
    Taken, // the identifier of an item being added is another item's
    ChangedElsewhere, // the edited item is gone or its values changed since the load
    TemplateRemoved, // another copy removed the template from its list
};

// Titles and values are stored only for a template its list still has:
// another copy may have removed it (with its titles and values) since the
// window loaded it.
bool TemplateListed(dao::Database& db, const Subject& s)
{
    return !s.templateName.empty() && services::LookupValueIsStored(db, services::LookupList::Template, s.templateName);
}

// Nothing was written: every list lets the template go, and the user is told
// why. The window stays as it is, to be aborted or closed. Once the main
// window's field has let the template go, it is named as the window loaded it.
void RefuseRemovedTemplate(const Subject& s)
{
    const std::string& name = s.templateName.empty() ? loaded_template_fields().titles.key() : s.templateName;
    services::LetGoOfRemovedLookups({ { services::LookupList::Template, name } }, "Nothing was saved.");
}

Outcome ValuesOutcome(dao::Database& db, const Subject& s, bool adding)
{
    if (!TemplateListed(db, s))
        return Outcome::TemplateRemoved;
    if (adding && IdentifierTaken(db, s.itemId))
        return Outcome::Taken;
    if (!adding && !services::ItemIsStored(db, s.itemId))
        return Outcome::ChangedElsewhere;
    return StillAsLoaded(db, loaded_template_fields().values, s.itemId) ? Outcome::Stored : Outcome::ChangedElsewhere;
}

// Whether the main window's item is still stored as it was loaded, so the
// stamps this save writes are the only change to it.
bool ItemAsLoaded(dao::Database& db, const std::string& itemId)
{
    const services::LoadedRow& item = items::edit_state().gLoadedItem;
    return item.loaded() && item.key() == itemId && item.StillStored(db);
}

// The item's values go, as the item's rows (services/ItemRows.h).
void DeleteValues(dao::Database& db, const services::ItemRows& item)
{
    const services::RowCondition rows = item.where("eID");
    db.Execute("Delete * from TemplateValue where " + rows.sql, dao::dbFailOnError, rows.params);
}

// Sets a column of the item's own row.
void Stamp(dao::Database& db, const services::ItemRows& item, const char* column, const std::string& value)
{
    const services::RowCondition row = item.where("e_ID");
    dao::Params params { value };
    params.insert(params.end(), row.params.begin(), row.params.end());
    db.Execute(std::string("Update Equip set ") + column + " = ? where " + row.sql, dao::dbFailOnError, params);
}

void StoreValues(dao::Database& db, const Subject& s, const Texts& values)
{
    const services::ItemRows item = services::ItemRows::Of(db, s.itemId);
    DeleteValues(db, item);
    for (int row = 1; row <= kTemplateRows; ++row)
        db.Execute("Insert into TemplateValue (uTemplate, eID, FieldNum, FieldValue) values (?, ?, ?, ?)",
            dao::dbFailOnError, { s.templateName, s.itemId, FieldNumberOfRow(row), values.at(row - 1) });
    // An item being added has no row yet: the stamps then change nothing.
    Stamp(db, item, "Last_Updated", vb::month_first_text(vb::Date()));
    Stamp(db, item, "Updated_By", vb::UCase(services::state().account.gUserName));
}

void StoreTitles(dao::Database& db, const std::string& templateName, const Texts& titles)
{
    db.Execute("Delete * from UTemplate where UTemplate = ?", dao::dbFailOnError, { templateName });
    for (int row = 1; row <= kTemplateRows; ++row)
        db.Execute("Insert into Utemplate (Utemplate, FieldNum, FieldTitle) values (?, ?, ?)", dao::dbFailOnError,
            { templateName, FieldNumberOfRow(row), titles.at(row - 1) });
}


// The existence test, once before the question; false when it failed.
bool TemplateExists(const std::string& templateName, bool& exists)
{
    return vb::RetryLoop(kDefinitionReport, [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt);
        auto rs = db.OpenRecordset("Select * from UTemplate where UTemplate = ?", { templateName });
        exists = !rs.Eof();
        rs.Close();
    });
}

}

void SaveTemplateValues()
{
    if (!services::SavableAsLoaded(loaded_template_fields().values.loaded(), kWhat))
        return; // edit mode and the typed values stay
    frmTemplate& w = forms::instance<frmTemplate>();
    if (!NumbersInStoredForm(w))
        return; // edit mode and the typed values stay
    for (int row = 1; row <= kTemplateRows; ++row)
        ReplaceApostrophes(w.ValueBox(row));
    const Subject s = CurrentSubject();
    const Texts values = StoredTexts([&](int row) -> forms::TextBox& { return w.ValueBox(row); });
    // An item being added has no values of its own yet; its typed identifier
    // must not reach another item's values.
    const bool adding = mainwindow::edit_mode_state().gEditMode == "ADD";

    Outcome outcome = Outcome::Stored;
    services::LoadedRow stampedItem;
    const bool stored = vb::RetryLoop(kValuesReport, [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        outcome = ValuesOutcome(db, s, adding);
        if (outcome != Outcome::Stored)
            return;
        const bool itemAsLoaded = ItemAsLoaded(db, s.itemId);
        StoreValues(db, s, values);
        services::LogWithChange(attempt, db, "Updated Template Information: " + s.templateName);
        stampedItem = itemAsLoaded
            ? services::LoadedRow::ReadOfItem(db, "Equip", "e_id", services::ItemRows::Of(db, s.itemId))
            : services::LoadedRow {};
    });
    if (!stored)
        return; // edit mode and the typed values stay
    if (outcome == Outcome::Taken) {
        forms::MsgBox("This equipment ID already exists!", forms::vbCritical | forms::vbOKOnly, "Duplicate Detected");
        return;
    }
    if (outcome == Outcome::ChangedElsewhere) {
        services::ShowChangedElsewhere("item");
        return;
    }
    if (outcome == Outcome::TemplateRemoved) {
        RefuseRemovedTemplate(s);
        return;
    }
    // The stamps are this copy's own: the item being edited still saves.
    if (stampedItem.loaded())
        items::edit_state().gLoadedItem = stampedItem;

    ShowStored(s.templateName);
    ConfirmSuccess("Information saved successfully.");
}

void SaveTemplateDefinition()
{
    if (!services::SavableAsLoaded(loaded_template_fields().titles.loaded(), kWhat))
        return;
    frmTemplate& w = forms::instance<frmTemplate>();
    // A title of blanks counts here; it is stored empty.
    if (w.AllTitlesEmpty()) {
        forms::MsgBox("You cannot save data into a template until you have\r\nset up at least 1 field.",
            forms::vbCritical | forms::vbOKOnly, "Invalid Template");
        return;
    }
    const Subject s = CurrentSubject();
    bool exists = false;
    if (!TemplateExists(s.templateName, exists))
        return;
    if (exists) {
        const int answer = forms::MsgBox(
            "This template already exists. Are you sure you want to overwrite the existing template?",
            forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, "Confirm");
        if (answer != forms::vbYes) {
            ShowStored(s.templateName);
            return;
        }
    }
    for (int row = 1; row <= kTemplateRows; ++row)
        ReplaceApostrophes(w.TitleBox(row));
    const Texts titles = StoredTexts([&](int row) -> forms::TextBox& { return w.TitleBox(row); });

    bool listed = true;
    const services::SaveOutcome outcome = services::SaveOverLoaded(kDefinitionReport, [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        listed = TemplateListed(db, s);
        if (!listed || !StillAsLoaded(db, loaded_template_fields().titles, s.templateName))
            return false;
        StoreTitles(db, s.templateName, titles);
        services::LogWithChange(attempt, db, "Saved Template: " + s.templateName);
        return true;
    });
    if (outcome == services::SaveOutcome::Failed)
        return;
    if (!listed) {
        RefuseRemovedTemplate(s);
        return;
    }
    if (outcome == services::SaveOutcome::ChangedElsewhere) {
        services::ShowChangedElsewhere("template");
        return;
    }

    ShowStored(s.templateName);
    ConfirmSuccess("Template saved successfully.");
}

void DeleteTemplateValues()
{
    if (!services::SavableAsLoaded(loaded_template_fields().values.loaded(), kWhat))
        return;
    const int answer = forms::MsgBox("Are you sure you want to delete all template data?",
        forms::vbYesNo | forms::vbInformation | forms::vbDefaultButton2, "Confirm");
    if (answer != forms::vbYes)
        return;
    const Subject s = CurrentSubject();
    const bool deleted = services::SaveOverLoaded(kDeleteReport, "item", [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        if (!StillAsLoaded(db, loaded_template_fields().values, s.itemId))
            return false;
        DeleteValues(db, services::ItemRows::Of(db, s.itemId));
        return true;
    });
    if (!deleted)
        return;

    ShowStored(s.templateName);
    ConfirmSuccess("Information saved successfully.");
}

}
