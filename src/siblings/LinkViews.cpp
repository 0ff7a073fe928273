#include "siblings/LinkViews.h"

#include "siblings/SiblingCall.h"
#include "siblings/frmLinks.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/com/SiblingAddIns.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/forms/Windows.h"
#include "services/ItemWindows.h"

#include <functional>

namespace siblings {

namespace {

struct LinkView {
    const char* code;
    const char* addIn; // its name in the texts
    const char* sentence;
};

const LinkView kPasswords { "KD320", "Lumidrop", "Cannot view associated passwords." };
const LinkView kInventory { "KD321", "Tolvek", "Cannot view associated inventory." };
const LinkView kWorkOrders { "KD322", "Qardimon", "Cannot view associated work orders." };
const LinkView kPurchaseOrders { "KD323", "Zentrova", "Cannot view associated purchase orders." };

// eqView's answer as a byte: anything else is a failure of the link.
std::uint8_t as_byte(const vb::Variant& answer)
{
    const double value = vb::CDbl(answer);
    if (value < 0 || value > 255)
        throw vb::Error(6, "eqView", "Overflow");
    return static_cast<std::uint8_t>(value);
}

// The item whose links the links window was opened for.
std::string& links_item()
{
    static std::string id;
    return id;
}

// Creating the object, handing the site over and eqView are one step that
// fails as a whole; the object is gone before the report. The item is
// looked up first: one another copy deleted is let go of everywhere and said
// to be gone, not blamed on the sibling as a link it lost.
void view(const LinkView& row, const std::function<vb::Variant(const std::string& id)>& call)
{
    if (services::LookUpOrLetGo(ShownItemId()) != services::ItemIdLookup::Taken)
        return;
    const vb::FailureReport report { .code = row.code, .title = "Link Failed", .sentence = row.sentence,
        .own_text = [&row](const std::string&) {
            return std::string(row.sentence) + "\n\nIf you continue to get this error, ensure you are using the "
                + "correct version of the " + row.addIn + " add-in.";
        } };
    bool noRecord = false;
    const bool linked = vb::RetryLoop(report, vb::AttemptLimit::OneTry,
        [&](vb::Attempt&) { noRecord = as_byte(call(ShownItemId())) == 0; });
    if (linked && noRecord)
        forms::MsgBox(std::string("Entity no longer exists within the ") + row.addIn + " database.",
            forms::vbCritical | forms::vbOKOnly, "Invalid Reference");
}

const services::SharedState& shared() { return services::state(); }

// With the tree shown, only an item node is an item to view.
bool on_item(const mainwindow::frmMain& f)
{
    if (!f.TV1.visible())
        return true;
    bool item = false;
    vb::skip_on_error([&] {
        const auto* node = f.TV1.selected_item();
        item = node && vb::UCase(vb::Trim(node->image())) == "CHILD";
    });
    return item;
}

}

std::string ShownItemId() { return vb::UCase(vb::Trim(mainwindow::main_window().Text1.text())); }

void ViewLinkedPasswords()
{
    view(kPasswords, [](const std::string& id) {
        return CreateSiblingWithSite<com::PasswordStoreAddIn>("LumiDrop.clsMain")->eqView(id);
    });
}

void ViewLinkedInventory()
{
    view(kInventory, [](const std::string& id) {
        const auto& s = shared();
        return CreateSiblingWithSite<com::InventoryAddIn>("TolVek.clsMain")
            ->eqView(id, s.data.gDataPath, s.account.gUserName, s.account.gAccessLevel, s.flags.gDateFormat);
    });
}

void ViewLinkedWorkOrders()
{
    view(kWorkOrders, [](const std::string& id) {
        const auto& s = shared();
        return CreateSiblingWithSite<com::MaintenanceAddIn>("QardiMon.clsMain")
            ->eqView(id, s.account.gUserName, s.account.gAccessLevel, s.flags.gDateFormat);
    });
}

void ViewLinkedPurchaseOrders()
{
    view(kPurchaseOrders, [](const std::string& id) {
        const auto& s = shared();
        return CreateSiblingWithSite<com::PurchasingAddIn>("ZentRova.clsMain")
            ->eqView(id, s.account.gUserName, s.account.gAccessLevel, s.flags.gDateFormat);
    });
}

void FollowItemsInLinksWindow()
{
    forms::connect<frmLinks>([](frmLinks& w) {
        const auto earlier = w.on_load;
        w.on_load = [earlier] {
            links_item() = ShownItemId();
            if (earlier)
                earlier();
        };
    });
    // The window acts on one item: an item that goes takes it with it.
    services::FollowItemOfWindow<frmLinks>(
        [] { return links_item(); }, [](const std::string& newId) { links_item() = newId; });
}

void ConnectLinkPopupEntries(mainwindow::frmMain& f)
{
    const auto entry = [&f](std::function<void()> action) {
        return [&f, action] {
            if (on_item(f))
                action();
        };
    };
    f.vAI.on_click = entry(ViewLinkedInventory);
    f.vWO.on_click = entry(ViewLinkedWorkOrders);
    f.vAP.on_click = entry(ViewLinkedPasswords);
    f.vVR.on_click = entry([&f] { f.Command47.fire_click(); });
}

}
