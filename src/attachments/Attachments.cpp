#include "attachments/Attachments.h"

#include "attachments/AttachmentEntry.h"
#include "attachments/AttachmentsIndicator.h"
#include "attachments/frmAttach.h"
#include "attachments/frmAttachName.h"

#include "items/ItemEditState.h"

#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/Rights.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/forms/Picture.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/win/WindowsServices.h"
#include "services/AmbiguousPaths.h"
#include "services/Databases.h"
#include "services/ItemRegistry.h"
#include "services/ItemRows.h"
#include "services/ItemWindows.h"
#include "services/LoadedRow.h"
#include "services/SharedState.h"

#include <vector>

namespace attachments {

namespace {

const vb::FailureReport kLoadReport { "KD158", "Retrieval Error", "Could not retrieve data from database." };
const vb::FailureReport kSaveReport { "KD136", "Update Failed", "Could not not update from database." };

constexpr int kDeleteKey = 46;
constexpr int kEnterKey = 13;
constexpr int kBarKey = 124;

struct Attachment {
    std::string description;
    std::string path;
    int kind = 0;
};

frmAttach& window() { return forms::instance<frmAttach>(); }

// The item's stored list as the window last loaded it: the save replaces
// only this.
services::LoadedRow& loaded_list()
{
    static services::LoadedRow loaded;
    return loaded;
}

// Whether the list may be replaced: it is still the one loaded for this
// item, and an edited item has not been deleted meanwhile (an item being
// added has no row yet).
bool list_as_loaded(dao::Database& db, const std::string& id)
{
    const services::LoadedRow& loaded = loaded_list();
    if (!loaded.loaded() || loaded.key() != id)
        return false;
    if (mainwindow::edit_mode_state().gEditMode != "ADD" && services::OpenItemRecord(db, "e_ID", id).Eof())
        return false;
    return loaded.StillStored(db);
}

// The item whose list the window shows, as its attachment rows name it: the
// loaded item as stored; an item being added as typed.
std::string attached_item()
{
    if (const std::optional<std::string> loaded = items::LoadedItemId())
        return *loaded;
    return vb::Trim(mainwindow::main_window().Text1.text());
}

// The item whose list the window shows, as the item registry holds it.
std::string& shown_item()
{
    static std::string id;
    return id;
}

// Whether the window's item is still stored before an action on its list: an
// item being added has no row yet. One another copy deleted has been let go
// of everywhere (this window closes with it) and said gone once; a lookup
// that failed has been reported. The action goes on only for a stored item.
bool item_still_stored()
{
    if (mainwindow::edit_mode_state().gEditMode == "ADD")
        return true;
    return services::LookUpOrLetGo(shown_item()) == services::ItemIdLookup::Taken;
}

void add_entry(frmAttach& w, const std::string& description, const std::string& path, int kind)
{
    w.TV1.add("", EntryText(description, path), KindKey(kind));
}

std::vector<Attachment> listed_attachments(const frmAttach& w)
{
    std::vector<Attachment> list;
    for (const forms::Node* node : w.TV1.roots())
        list.push_back({ DescriptionOf(node->text()), PathOf(node->text()), KindOfKey(node->image()) });
    return list;
}

int stored_kind(const vb::Variant& value)
{
    int kind = 0;
    vb::skip_on_error([&] { kind = static_cast<int>(vb::Val("0" + vb::text_of(value))); });
    return kind;
}

// The editing rights of the attachments window follow the account's
// effective level, so an account whose settings could not be read edits
// nothing.
struct EditingRights {
    bool remove = false;
    bool addAndSave = false;
};

EditingRights editing_rights()
{
    const auto inputs = mainwindow::RightsInputs::current();
    const std::string level = mainwindow::EffectiveAccessLevel(inputs);
    return { level == "2" || (level == "1" && inputs.admin.RegDel),
        level == "2" || (level == "1" && inputs.admin.RegEdit) };
}

void set_editing_commands(frmAttach& w, bool editing)
{
    if (!editing) {
        for (forms::CommandButton* b : { &w.Command3, &w.Command5, &w.Command26 })
            vb::skip_on_error([&] { b->set_visible(false); });
        return;
    }
    const EditingRights rights = editing_rights();
    vb::skip_on_error([&] { w.Command3.set_enabled(rights.remove); });
    vb::skip_on_error([&] { w.Command5.set_enabled(rights.addAndSave); });
    vb::skip_on_error([&] { w.Command26.set_enabled(rights.addAndSave); });
}

// The path stored for a chosen file: its own spelling, trimmed, a mapped
// drive replaced by its network name. In capitals it would name another
// file, or several, on a disk that tells case apart.
std::string stored_path(const std::string& fileName)
{
    std::string path = vb::Trim(fileName);
    std::string network = "~";
    vb::skip_on_error([&] { network = win::GetUncPath(vb::Left(path, 2)); });
    if (network != "~")
        path = network + vb::Mid(path, 3);
    return path;
}

}

std::string& gNewAttachName()
{
    static std::string name;
    return name;
}

bool LoadAttachments()
{
    frmAttach& w = window();
    const std::string id = attached_item();
    // An item being added has no row yet; any other is looked for in the
    // same read as its list.
    const bool stored_item = mainwindow::edit_mode_state().gEditMode != "ADD";
    shown_item() = services::HeldItemId(id);
    loaded_list() = {};
    services::LoadedRow loaded;
    bool gone = false;
    const bool read = vb::RetryLoop(kLoadReport, [&](vb::Attempt& attempt) {
        w.TV1.clear();
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Reads);
        // The list kept for the save's check and the list shown come from
        // one read.
        dao::ReadTransaction one_read(db);
        gone = stored_item && !services::ItemIsStored(db, id);
        if (gone)
            return;
        const services::ItemRows item = services::ItemRows::Of(db, id);
        loaded = services::LoadedRow::ReadSetOfItem(db, "eAttach", "eID", item);
        const services::RowCondition rows = item.where("eID");
        auto rs = db.OpenRecordset("SELECT * FROM eAttach WHERE " + rows.sql, rows.params);
        for (; !rs.Eof(); rs.MoveNext())
            add_entry(w, vb::Trim(vb::text_of(rs["AttachName"])), vb::Trim(vb::text_of(rs["AttachPath"])),
                stored_kind(rs["AttachPic"]));
        rs.Close();
    });
    if (read && !gone)
        loaded_list() = loaded;
    if (!gone)
        return true;
    // Another copy deleted the item: no empty list of it opens.
    vb::skip_on_error([&] { w.unload(); });
    services::LetGoOfDeletedItem(id);
    return false;
}

void ShowAttachments(bool editing)
{
    if (!LoadAttachments())
        return;
    frmAttach& w = window();
    vb::skip_on_error([&] { w.Picture1.set_picture(mainwindow::main_window().Picture1.picture()); });
    set_editing_commands(w, editing);
    vb::skip_on_error([&] { w.show(forms::Modal::Yes); });
}

void ShowMainWindowAttachments()
{
    services::CatchUpWithOtherCopies();
    auto& f = mainwindow::main_window();
    if (!f.Picture9.visible() || f.List1.list_index() < 0)
        return; // no item shown
    ShowAttachments(f.Command26.enabled());
}

void AddAttachment()
{
    if (!item_still_stored())
        return;
    frmAttach& w = window();
    auto& dialog = w.CD1;
    vb::skip_on_error([&] {
        dialog.set_file_name("*.*");
        dialog.set_dialog_title("Select File to Attach:");
        dialog.show_open();
    });
    const std::string chosen = vb::Trim(dialog.file_name());
    if (chosen.empty() || chosen == "*.*")
        return; // cancelled: the preset name stays
    gNewAttachName() = "";
    vb::skip_on_error([] { forms::instance<frmAttachName>().show(forms::Modal::Yes); });
    if (gNewAttachName().empty())
        return;
    const std::string path = stored_path(dialog.file_name());
    vb::skip_on_error([&] {
        add_entry(w, vb::UCase(vb::Trim(gNewAttachName())), vb::Trim(path), KindOfPath(path));
    });
}

void RemoveAttachment()
{
    frmAttach& w = window();
    forms::Node* selected = w.TV1.selected_item();
    if (!selected || vb::Trim(selected->text()).empty() || !item_still_stored())
        return;
    vb::skip_on_error([&] { w.TV1.set_visible(false); });
    vb::skip_on_error([&] { w.TV1.remove(*selected); });
    vb::skip_on_error([&] { w.TV1.set_visible(true); });
    vb::skip_on_error([&] { w.TV1.set_focus(); });
}

void OpenAttachment()
{
    frmAttach& w = window();
    const forms::Node* selected = w.TV1.selected_item();
    if (!selected || vb::Trim(selected->text()).empty() || !item_still_stored())
        return;
    // A path stored in capitals is found whatever the case of its name on
    // disk, unless it fits several files.
    const std::string path = vb::Trim(PathOf(selected->text()));
    if (services::TellIfAmbiguous(path))
        return;
    bool opened = false;
    vb::skip_on_error([&] { opened = forms::open_document(path); });
    if (!opened)
        forms::MsgBox("File is missing or no associated application found for this type of file.",
            forms::vbOKOnly | forms::vbCritical, "Failed Execution");
}

void SaveAttachments()
{
    frmAttach& w = window();
    const std::vector<Attachment> list = listed_attachments(w);
    const std::string id = attached_item();
    // The delete and the inserts are one transaction: a failed try leaves the
    // stored list as it was, never half replaced.
    // A list whose load failed is not saved: the empty window would
    // otherwise replace every stored attachment.
    const auto save = [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        if (!list_as_loaded(db, id))
            return false;
        const services::RowCondition rows = services::ItemRows::Of(db, id).where("eID");
        db.Execute("DELETE FROM eAttach WHERE " + rows.sql, dao::dbFailOnError, rows.params);
        for (const Attachment& a : list)
            db.Execute("INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES (?, ?, ?, ?)",
                dao::dbFailOnError, { id, a.description, a.path, std::to_string(a.kind) });
        return true;
    };
    if (!services::SavableAsLoaded(loaded_list().loaded(), "attachment list"))
        return;
    switch (services::SaveOverLoaded(kSaveReport, save)) {
    case services::SaveOutcome::Stored:
        break;
    case services::SaveOutcome::ChangedElsewhere:
        // An item another copy deleted goes with this window; a list it
        // changed stays open here, to be saved again.
        if (item_still_stored())
            services::ShowChangedElsewhere("attachment list");
        return;
    case services::SaveOutcome::Failed:
        return; // the window stays open with its list
    }
    ShowAttachmentsIndicator(!list.empty());
    vb::skip_on_error([&] { w.unload(); });
}

void AcceptAttachmentName()
{
    frmAttachName& d = forms::instance<frmAttachName>();
    const std::string typed = d.Text2.text();
    auto refocus = [&] { vb::skip_on_error([&] { d.Text2.set_focus(); }); };
    if (vb::Trim(typed).empty()) {
        refocus();
        return;
    }
    if (vb::InStr(typed, MiddleDot()) > 0) {
        forms::MsgBox("Invalid character has been used.", forms::vbOKOnly | forms::vbCritical, "Invalid Character");
        refocus();
        return;
    }
    gNewAttachName() = StoredDescription(typed);
    // Listed descriptions are in their stored form, so the typed one is
    // compared in that form too: "O'X" is the same description as "O`X".
    for (const Attachment& a : listed_attachments(window())) {
        if (vb::Trim(a.description) == gNewAttachName()) {
            forms::MsgBox("This item already exists!", forms::vbOKOnly | forms::vbCritical, "Duplicate Found");
            return;
        }
    }
    vb::skip_on_error([&] { d.unload(); });
}

void CancelAttachmentName()
{
    gNewAttachName() = "";
    vb::skip_on_error([] { forms::instance<frmAttachName>().unload(); });
}

void LayoutAttachmentsWindow()
{
    frmAttach& w = window();
    const forms::Twips W = w.width();
    const forms::Twips H = w.height();
    vb::skip_on_error([&] { w.picFade.set_width(W + 800); });
    vb::skip_on_error([&] { w.Shape1.set_width(W + 500); });
    if (forms::screen().twips_per_pixel_x() == 12)
        vb::skip_on_error([&] { w.Picture3.move(W - 1950, 390); });
    else
        vb::skip_on_error([&] { w.Picture3.set_left(W - 2350); });
    vb::skip_on_error([&] { w.Picture2.move(w.Picture2.left(), w.Picture2.top(), W - 340, H - 2530); });
    vb::skip_on_error([&] { w.TV1.move(w.TV1.left(), w.TV1.top(), W - 390, H - 2580); });
    vb::skip_on_error([&] { w.Command25.move(W - 780, H - 1050); });
    for (forms::CommandButton* b : { &w.Command26, &w.Command5, &w.Command3 })
        vb::skip_on_error([&] { b->set_top(H - 1050); });
}

void ConnectAttachmentWindows()
{
    services::FollowItemOfWindow<frmAttach>(
        [] { return shown_item(); }, [](const std::string& newId) { shown_item() = newId; });
    forms::connect<frmAttach>([](frmAttach& w) {
        w.on_load = [&w] {
            design::load_pictures({ { &w.Command26, "attach-Command26.png" }, { &w.Command5, "attach-Command5.png" },
                { &w.Command3, "attach-Command3.png" }, { &w.Command25, "attach-Command25.png" },
                { &w.Picture3, "attach-Picture3.png" } });
            for (int kind = 1; kind <= static_cast<int>(kKindNames.size()); ++kind)
                vb::skip_on_error([&] {
                    w.ImageList1.add(KindKey(kind),
                        forms::load_picture(vb::join_stored_path(vb::join_stored_path(vb::app_path(), "pictures"),
                            "attach-kind" + std::to_string(kind) + ".png")));
                });
            vb::skip_on_error([&] { w.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
        };
        w.on_resize = [] { LayoutAttachmentsWindow(); };
        w.TV1.on_dbl_click = [] { OpenAttachment(); };
        w.TV1.on_key_down = [&w](int& key_code, int&) {
            if (key_code == kDeleteKey && w.Command3.enabled() && w.Command3.visible())
                RemoveAttachment();
        };
        w.Command26.on_click = [] { SaveAttachments(); };
        w.Command5.on_click = [] { AddAttachment(); };
        w.Command3.on_click = [] { RemoveAttachment(); };
        w.Command25.on_click = [&w] { vb::skip_on_error([&] { w.unload(); }); };
    });
    forms::connect<frmAttachName>([](frmAttachName& d) {
        d.on_load = [&d] {
            design::load_pictures(
                { { &d.Command26, "attach-Command26.png" }, { &d.Command2, "attach-Command25.png" } });
        };
        d.Text2.on_key_press = [](int& key_ascii) {
            if (key_ascii == kEnterKey) {
                key_ascii = 0;
                AcceptAttachmentName();
            } else if (key_ascii == kBarKey) {
                key_ascii = 0;
            }
        };
        d.Command26.on_click = [] { AcceptAttachmentName(); };
        d.Command2.on_click = [] { CancelAttachmentName(); };
    });
}

}
