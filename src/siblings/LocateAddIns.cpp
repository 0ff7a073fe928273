#include "siblings/LocateAddIns.h"

#include "addin/SharedState.h"
#include "addin/SiteSecrets.h"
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
    std::string addin::AddInFolders::*folder;
};

// In the order of detection.
constexpr DataSibling kDataSiblings[] = {
    { "brisvane.clsmain", &addin::AddInFolders::gContactsDataPath },
    { "tolvek.clsmain", &addin::AddInFolders::gInventoryDataPath },
    { "qardimon.clsmain", &addin::AddInFolders::gMaintenanceDataPath },
    { "lumidrop.clsmain", &addin::AddInFolders::gPasswordDataPath },
    { "zentrova.clsmain", &addin::AddInFolders::gPurchasingDataPath },
};
constexpr const char* kMailProgId = "Vosqret.clsmain";

// Each step of a detection is skipped on failure; a sibling that cannot be
// created has nothing to ask.
template<typename Interface>
std::shared_ptr<Interface> create_with_site(const char* progId)
{
    std::shared_ptr<Interface> sibling;
    vb::skip_on_error([&] { sibling = com::create<Interface>(progId); });
    const std::string& sitePath = addin::state().paths.gSitePath;
    if (sibling && !vb::Trim(sitePath).empty())
        vb::skip_on_error([&] { sibling->SetOverride(sitePath, addin::OverrideCode()); });
    return sibling;
}

}

void LocateAddIns()
{
    auto& folders = addin::state().folders;
    for (const DataSibling& entry : kDataSiblings) {
        auto sibling = create_with_site<com::SiblingAddIn>(entry.progId);
        if (sibling)
            vb::skip_on_error([&] { folders.*entry.folder = vb::Trim(vb::text_of(sibling->DLOC())); });
    }
    if (auto mail = create_with_site<com::MailAddIn>(kMailProgId)) {
        vb::skip_on_error([&] { folders.gNotifyProgramPath = vb::text_of(mail->CLOC()); });
        vb::skip_on_error([&] { folders.gNotifyDataPath = vb::text_of(mail->DLOC()); });
    }
}

}
