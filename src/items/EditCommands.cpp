#include "items/EditCommands.h"

#include "items/EquipRecord.h"
#include "items/ItemEditState.h"
#include "mainwindow/layout/DetailModes.h"
#include "mainwindow/layout/DetailPane.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"

namespace items {

namespace {

using forms::FireEvents;
using mainwindow::frmMain;

// Each statement of the commands is its own step: a failing one is skipped.
template<typename Step>
void step(Step&& statement)
{
    vb::skip_on_error(std::forward<Step>(statement));
}

void set_caption(frmMain& f, const char* caption)
{
    step([&] { f.Label49.set_caption(caption); });
}

// The status list's class colours give way to plain black text while editing.
void plain_status_text(frmMain& f)
{
    step([&] { f.Combo3.set_fore_color(forms::kBlack); });
    step([&] { f.Combo3.set_font_bold(false); });
}

void lock_listing(frmMain& f, bool locked)
{
    step([&] { f.Picture3.set_enabled(!locked); });
    step([&] { f.Picture39.set_enabled(!locked); });
}

void enable_item_buttons(frmMain& f, bool enabled)
{
    for (forms::CommandButton* button : { &f.Command12, &f.Command14, &f.Command48 })
        step([&] { button->set_enabled(enabled); });
}

void no_attachments_picture(frmMain& f)
{
    step([&] { f.Command12.set_picture(f.Command45.picture()); });
}

// The placeholder is never stored as a path.
void drop_image_placeholder(frmMain& f)
{
    if (f.Text19.text() == kNoImageAssigned)
        step([&] { f.Text19.set_text("", FireEvents::Yes); });
}

// COPY and EDIT need a shown item, a selected entry and an item that was
// loaded: after a failed load there is nothing to copy or replace.
bool item_shown(const frmMain& f)
{
    return f.Picture9.visible() && !vb::Trim(f.List1.text()).empty() && edit_state().gLoadedItem.loaded();
}

void go_to_general(frmMain& f)
{
    step([&] { f.Command6.fire_click(); });
}

}

void AddItem()
{
    frmMain& f = mainwindow::main_window();
    mainwindow::edit_mode_state().gEditMode = "ADD";
    edit_state().gCopySourceId = "";
    edit_state().gCopySource = {};
    edit_state().gLoadedItem = {};
    set_caption(f, "ITEM DETAILS (ADD MODE)");
    step([&] { f.Picture4.set_visible(false); });
    mainwindow::SetDetailContentVisible(true);
    step([&] { f.VScroll1.set_visible(true); });
    go_to_general(f);
    step([&] { f.VScroll1.set_value(0, FireEvents::Yes); });
    step([] { mainwindow::ClearDetails(); });
    step([] { mainwindow::SetEditMode(); });
    enable_item_buttons(f, false);
    no_attachments_picture(f);
    lock_listing(f, true);
    step([&] { f.Picture4.set_visible(true); });
    step([&] { f.Combo2.set_text("GENERAL", FireEvents::Yes); });
    plain_status_text(f);
    ApplyItemDefaults();
    edit_state().gPrevOpStatus = "";
    if (!f.Text1.locked())
        step([&] { f.Text1.set_focus(); });
}

void CopyItem()
{
    services::CatchUpWithOtherCopies();
    frmMain& f = mainwindow::main_window();
    if (!item_shown(f))
        return;
    edit_state().gCopySourceId = vb::Trim(f.Text1.text());
    mainwindow::edit_mode_state().gEditMode = "ADD";
    edit_state().gCopySource = edit_state().gLoadedItem;
    edit_state().gLoadedItem = {};
    set_caption(f, "ITEM DETAILS (COPY MODE)");
    plain_status_text(f);
    step([] { mainwindow::SetEditMode(); });
    lock_listing(f, true);
    go_to_general(f);
    step([&] { f.Text1.set_text("", FireEvents::Yes); });
    edit_state().gPrevOpStatus = "";
    no_attachments_picture(f);
    step([&] { f.Command12.set_enabled(false); });
    drop_image_placeholder(f);
}

void EditItem()
{
    services::CatchUpWithOtherCopies();
    frmMain& f = mainwindow::main_window();
    if (!item_shown(f))
        return;
    mainwindow::edit_mode_state().gEditMode = "EDIT";
    edit_state().gPrevOpStatus = vb::Trim(f.Combo3.text());
    set_caption(f, "ITEM DETAILS (EDIT MODE)");
    plain_status_text(f);
    step([] { mainwindow::SetEditMode(); });
    step([&] { f.Command25.set_focus(); });
    if (f.Check1.value() == 0)
        go_to_general(f);
    drop_image_placeholder(f);
    lock_listing(f, true);
}

void AbortEdit()
{
    frmMain& f = mainwindow::main_window();
    step([&] { f.Picture9.set_enabled(false); });
    step([] { mainwindow::SetViewMode(); });
    set_caption(f, "ITEM DETAILS");
    lock_listing(f, false);
    step([&] { f.Picture9.set_enabled(true); });
    enable_item_buttons(f, true);
    // The listing, locked meanwhile, takes in what other copies changed
    // (an item renamed there is selected under its new identifier) before
    // its entry is loaded.
    mainwindow::edit_mode_state().gEditMode = "";
    services::CatchUpWithOtherCopies();
    // With an entry selected its item is loaded again; with none (an empty
    // listing, or the selected entry's item let go of) no item is shown.
    if (f.List1.list_index() >= 0) {
        step([&] { f.List1.fire_click(); });
    } else {
        mainwindow::SetItemCardShown(false);
        step([&] { f.Label29.set_caption(""); });
        step([&] { f.Label42.set_caption(""); });
    }
    edit_state().gPrevOpStatus = "";
    mainwindow::edit_mode_state().gEditMode = "";
}

}
