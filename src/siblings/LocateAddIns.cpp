/*
 * Creates each sibling add-in by its program id and stores the folders it answers with in the
 * shared state. The data siblings go through one table and loop; the mail add-in is asked on its
 * own because it fills two fields. Each COM call runs under skip_on_error, so one failing sibling
 * does not keep the next from being asked.
 */
#include "siblings/LocateAddIns.h"

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/com/ComObject.h"
#include "platform/com/SiblingAddIns.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <memory>
#include <string>

namespace siblings {

namespace {

struct DataSibling {
    const char* progId;
    std::string services::AddInFolders::*folder;
};

// In the order of detection.
constexpr DataSibling kDataSiblings[] = {
    { "brisvane.clsmain", &services::AddInFolders::gContactsDataPath },
    { "tolvek.clsmain", &services::AddInFolders::gInventoryDataPath },
    { "qardimon.clsmain", &services::AddInFolders::gMaintenanceDataPath },
    { "lumidrop.clsmain", &services::AddInFolders::gPasswordDataPath },
    { "zentrova.clsmain", &services::AddInFolders::gPurchasingDataPath },
};
constexpr const char* kMailProgId = "Vosqret.clsmain";

// Each step of a detection is skipped on failure; a sibling that cannot be
// created has nothing to ask.
template<typename Interface>
std::shared_ptr<Interface> create_with_site(const char* progId)
{
    std::shared_ptr<Interface> sibling;
    vb::skip_on_error([&] { sibling = com::create<Interface>(progId); });
    const std::string& sitePath = services::state().paths.gSitePath;
    // A path of nothing but blanks counts as not set. If the handover fails, the object is still
    // returned and asked for its folder.
    if (sibling && !vb::Trim(sitePath).empty())
        vb::skip_on_error([&] { sibling->SetOverride(sitePath, services::OverrideCode()); });
    return sibling;
}

}

void LocateAddIns()
{
    auto& folders = services::state().folders;
    for (const DataSibling& entry : kDataSiblings) {
        auto sibling = create_with_site<com::SiblingAddIn>(entry.progId);
        // The field is written only once DLOC has answered, so a failure keeps the earlier folder,
        // while a blank answer replaces it.
        if (sibling)
            vb::skip_on_error([&] { folders.*entry.folder = vb::Trim(vb::text_of(sibling->DLOC())); });
    }
    if (auto mail = create_with_site<com::MailAddIn>(kMailProgId)) {
        // Guarded apart from the next call, so that one folder can be stored when the other fails.
        vb::skip_on_error([&] { folders.gNotifyProgramPath = vb::text_of(mail->CLOC()); });
        vb::skip_on_error([&] { folders.gNotifyDataPath = vb::text_of(mail->DLOC()); });
    }
}

}
