/*
 * Puts one stored column of an item into the main window control that shows it. show_value trims
 * the text, casts the column's control and picks a helper by the column's kind. Text and list
 * choices are set with events on, so the controls' handlers run during a load. Control writes go
 * through skip_on_error one by one, so a failed step does not keep the next from running. Messages
 * about the item pass through WarnAboutLoadedItem, and only when load_warnings_shown allows them.
 */
#include "items/ShowValue.h"

#include "services/AmbiguousPaths.h"
#include "services/SharedState.h"
#include "services/ValueReaders.h"
#include "items/EquipRecord.h"
#include "items/ItemEditState.h"
#include "items/LoadSelectedItem.h"
#include "items/LoadWarnings.h"
#include "items/OpStates.h"
#include "items/ParentItemList.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"

#include <optional>

namespace items::detail {

namespace {

using forms::ComboBox;
using forms::FireEvents;
using forms::Label;
using forms::TextBox;

constexpr const char* kBlankEntry = " ";

// Loading an item warns unless the warnings are bypassed or the item is
// selected quietly (bulk print, the search window).
bool load_warnings_shown()
{
    return !services::state().keys.gBypassMissingMsg && edit_state().gQuietSelect == 0;
}

// Compares without regard to case from the top, so the first of several matches wins; -1 when
// nothing matches or the list is empty.
int find_entry(const ComboBox& list, const std::string& text)
{
    for (int i = 0; i < list.list_count(); ++i)
        if (vb::equals_ignore_case(list.list(i), text))
            return i;
    return -1;
}

// A value the list lacks (a lookup entry removed since the item was saved)
// is added, so the item still shows it and saves it again.
void choose_or_add(ComboBox& list, const std::string& text)
{
    int index = find_entry(list, text);
    if (index < 0) {
        list.add_item(text);
        // The position comes from new_index(), since a sorted list need not put the new entry
        // last.
        index = list.new_index();
    }
    list.set_list_index(index, FireEvents::Yes);
}

void show_list(ComboBox& list, const std::string& value)
{
    // A trimmed value never equals the one-space entry, so choose_or_add would add an empty text
    // as a second blank; it is sent to the blank entry here instead.
    if (value.empty())
        vb::skip_on_error([&] { list.set_text(kBlankEntry, FireEvents::Yes); });
    else
        vb::skip_on_error([&] { choose_or_add(list, value); });
}

// The category list has no blank entry: an empty category chooses nothing,
// so SAVE asks for one instead of keeping another item's.
void show_category(ComboBox& list, const std::string& value)
{
    if (value.empty())
        vb::skip_on_error([&] { list.set_list_index(-1, FireEvents::Yes); });
    else
        vb::skip_on_error([&] { choose_or_add(list, value); });
}


// Stored dates are month first whatever the region.
void show_date(TextBox& field, TextBox& twin, const std::string& value)
{
    // Text that StoredDate cannot read goes into both fields unchanged. A readable date is split:
    // with gDateFormat "dd/mm/yyyy", a stored 03/04/2021 (March 4) shows as 04/03/2021, while the
    // twin keeps the month first.
    std::string shown = value;
    std::string monthFirst = value;
    if (const std::optional<double> date = services::StoredDate(value)) {
        shown = vb::Format(vb::Variant::date(*date), services::state().flags.gDateFormat);
        monthFirst = vb::month_first_text(*date);
    }
    vb::skip_on_error([&] { field.set_text(shown, FireEvents::Yes); });
    vb::skip_on_error([&] { twin.set_text(monthFirst, FireEvents::Yes); });
}

void show_update_date(Label& label, const std::string& value)
{
    // Unlike show_date, text that is no readable date leaves the caption empty instead of showing
    // as it is.
    const std::optional<double> date = services::StoredDate(value);
    const std::string shown
        = date ? vb::Format(vb::Variant::date(*date), services::state().flags.gDateFormat) : std::string();
    vb::skip_on_error([&] { label.set_caption(shown); });
}

void warn_missing_manufacturer(const std::string& value)
{
    if (!load_warnings_shown())
        return;
    WarnAboutLoadedItem([value] {
        forms::MsgBox("The assigned manufacturer (" + value
                + ") no longer exists within your Brisvane. Therefore, no assigned company will be displayed.\r\n\r\n"
                  "You will need to edit this item and re-assign it to a different manufacturer.",
            forms::vbExclamation | forms::vbOKOnly, "Company Assignment Error");
    });
}

void show_manufacturer(ComboBox& list, const std::string& value)
{
    // Blanked before the search, so a name the list lacks does not leave the previous item's
    // company showing. Such a name is reported, not added as choose_or_add would do.
    vb::skip_on_error([&] { list.set_text(kBlankEntry, FireEvents::Yes); });
    if (value.empty())
        return;
    const int index = find_entry(list, value);
    if (index >= 0) {
        vb::skip_on_error([&] { list.set_list_index(index, FireEvents::Yes); });
        return;
    }
    warn_missing_manufacturer(value);
}

// The field shows the path as stored, blanks included; the tool tip, gImagePath and the file
// search use the trimmed one. Without an image the field holds a notice and gImagePath is emptied.
void show_image(TextBox& field, const std::string& stored, const std::string& value)
{
    auto& f = mainwindow::main_window();
    if (value.empty()) {
        vb::skip_on_error([&] { field.set_text(kNoImageAssigned, FireEvents::Yes); });
        vb::skip_on_error([&] { field.set_tool_tip_text("No image has been assigned to this entry."); });
        edit_state().gImagePath = "";
        vb::skip_on_error([&] { f.Image3.set_picture(f.Image1.picture()); });
        return;
    }
    vb::skip_on_error([&] { field.set_text(stored, FireEvents::Yes); });
    vb::skip_on_error([&] { field.set_tool_tip_text(value); });
    edit_state().gImagePath = value;
    // The camera stays when the file is missing or is no picture, and when
    // the path fits several files: that one is told.
    vb::skip_on_error([&] { f.Image3.set_picture(f.Image2.picture()); });
    const vb::FoundPath found = vb::find_path(value);
    // The return does not depend on the warning check: an ambiguous path loads no picture even
    // when messages are held back.
    if (found.ambiguous) {
        if (load_warnings_shown())
            WarnAboutLoadedItem([value] { services::TellAmbiguousPaths({ value }); });
        return;
    }
    vb::skip_on_error([&] { f.Image3.set_picture(forms::load_picture(found.path)); });
}

}

void show_value(const EquipColumn& column, const std::string& stored)
{
    const std::string value = vb::Trim(stored);
    // A cast to a class the control does not have gives null, and the branches use the pointer
    // unchecked. So the column's kind must fit its control: a text box for Text, Date and Image, a
    // label for UpdateDate and Caption, a combo box for the list kinds. Date also needs a twin.
    auto* list = dynamic_cast<ComboBox*>(column.control);
    auto* text = dynamic_cast<TextBox*>(column.control);
    auto* label = dynamic_cast<Label*>(column.control);
    switch (column.shown) {
    case Shown::Text:
        vb::skip_on_error([&] { text->set_text(value, FireEvents::Yes); });
        return;
    case Shown::List:
        show_list(*list, value);
        return;
    case Shown::Status:
        show_list(*list, value);
        // Comes after the list is set, because the colour is looked up by the list's current text:
        // "Running" with the element "Running··1" turns green.
        ColorOpStatus(*list);
        return;
    case Shown::Category:
        show_category(*list, value);
        return;
    case Shown::Parent:
        ShowParentEntry(value);
        return;
    case Shown::Date:
        show_date(*text, *column.twin, value);
        return;
    case Shown::Manufacturer:
        show_manufacturer(*list, value);
        return;
    case Shown::Image:
        show_image(*text, stored, value);
        return;
    case Shown::UpdateDate:
        show_update_date(*label, value);
        return;
    case Shown::Caption:
        vb::skip_on_error([&] { label->set_caption(value); });
        return;
    }
}

}
