/*
 * Answers the calls a host makes on the registered class. Paths, user and flags handed in go to
 * the services that store them, and the queries return constants, site settings or what the
 * services report. A start request only records an item and enables the start-up timer, while
 * eView and iView go to the view services directly. register_clsMain installs those services
 * before it registers the class.
 */
#include "addin/clsMain.h"

#include "views/ConnectViews.h"
#include "services/Compaction.h"
#include "services/DataLocations.h"
#include "services/EndProgram.h"
#include "services/HostContext.h"
#include "addin/ProductInfo.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "addin/StartUpTimer.h"
#include "services/ViewServices.h"
#include "addin/frmLogo.h"
#include "platform/com/ComObject.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Timer.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/SiteSettings.h"

namespace addin {

using namespace services;

namespace {

std::shared_ptr<vb::Collection> collection_of(std::initializer_list<std::string> texts)
{
    auto items = std::make_shared<vb::Collection>();
    for (const auto& text : texts)
        items->Add(text);
    return items;
}

// Records the pending item and arms the start-up timer; reaching the main
// window loads it (its load step runs) without showing it.
void arm_start_up(const std::string& item)
{
    // Recorded before the timer is reached: when no timer is installed, start_up_timer raises
    // error 91, which is skipped, and the item still stands.
    state().gAlertItemId = item;
    vb::skip_on_error([] { start_up_timer().set_enabled(true); });
}

}

std::string clsMain::Identify()
{
    // The two texts are joined with nothing between them.
    return site_settings().value(kIdentifyCodeKey) + std::string(kProductName);
}

std::shared_ptr<vb::Collection> clsMain::Author()
{
    return collection_of({ std::string(kMaker), "RVTD", "6.2" });
}

std::string clsMain::coLogPic()
{
    // The window is moved up to -4000 before it is shown, so it is out of place for viewing while
    // its picture is copied. Each step skips its own error, so a failed copy still lets the window
    // be hidden. The picture travels by the clipboard; the returned text is empty.
    vb::skip_on_error([] { forms::instance<frmLogo>().set_top(-4000); });
    vb::skip_on_error([] { forms::instance<frmLogo>().set_visible(true); });
    vb::skip_on_error([] { forms::Clipboard::set_data(forms::instance<frmLogo>().picLogo.picture()); });
    vb::skip_on_error([] { forms::instance<frmLogo>().hide(); });
    return "";
}

void clsMain::Drop() { EndProgram(); }

std::shared_ptr<vb::Collection> clsMain::Register()
{
    // The texts are added in this order, so a caller reading by position depends on it. The
    // version here is major and minor only, "Version 5.0", where Ping also gives the revision,
    // "v.5.0.45".
    return collection_of({
        "Mivo" + vb::Chr(153) + " Keldor",
        "Version " + std::to_string(kMajor) + "." + std::to_string(kMinor),
        std::string(kLegalCopyright),
        "November 8th, 2018",
        "Manages equipment and asset information including ocations, financial, and other facility "
        "details. Supports user-defined field templates, child<>parent relationships, depreciation "
        "schedules, and more. ",
        std::string(kMaker) + " - " + std::string(kMakerWebAddress) + " - " + std::string(kMakerEMail),
    });
}

// A plain start records an empty item, which also replaces one left by an earlier M_ExecAlert.
void clsMain::M_Execute() { arm_start_up(""); }
void clsMain::M_ExecAlert(const std::string& strOX) { arm_start_up(strOX); }

void clsMain::R_PATH(const std::shared_ptr<vb::Collection>& paths) { StoreHostPaths(paths); }
void clsMain::R_USER(const std::shared_ptr<vb::Collection>& user) { StoreAccountInfo(user); }
void clsMain::R_FLAG(const std::shared_ptr<vb::Collection>& flags) { StoreHostFlags(flags); }

std::string clsMain::CLOC() { return services::CLOC(); }
std::string clsMain::DLOC() { return services::DLOC(); }
std::string clsMain::ELOC() { return services::ELOC(); }
std::int16_t clsMain::RRP() { return services::RRP(); }

std::string clsMain::Cert() { return site_settings().value(win::SiteSettings::kCertAnswer); }
std::string clsMain::CertDet() { return site_settings().value(win::SiteSettings::kCertificateText); }

std::string clsMain::Ping()
{
    return "Keldor v." + std::to_string(kMajor) + "." + std::to_string(kMinor) + "."
        + std::to_string(kRevision) + "\r\n" + std::string(kLegalCopyright);
}

std::uint8_t clsMain::eView(const std::string& strCompanyID, const std::string& strCompanyName)
{
    // Only when both texts are blank is the call left out; an ID or a name alone is enough. The
    // answer is 1 either way, even after a skipped error, so it does not tell whether anything was
    // shown.
    if (vb::Trim(strCompanyID).empty() && vb::Trim(strCompanyName).empty())
        return 1;
    vb::skip_on_error([&] { view_services().ShowManufacturerItems(strCompanyID, strCompanyName); });
    return 1;
}

std::uint8_t clsMain::iView(const std::string& strEQID)
{
    if (vb::Trim(strEQID).empty())
        return 0;
    // Stays 0 when ShowItemView raises an error, the same answer as for a blank ID.
    std::uint8_t shown = 0;
    vb::skip_on_error([&] { shown = view_services().ShowItemView(strEQID); });
    return shown;
}

// The key is trimmed and put in capitals before it is compared, so " abc " is matched as "ABC". On
// a mismatch the site path stays as it was and the caller is told nothing.
void clsMain::SetOverride(const std::string& strSitePath, const std::string& strKey)
{
    // The site keeps its own spelling: in capitals it would name another
    // folder, or none, on a disk that tells case apart.
    if (matches_code(vb::UCase(vb::Trim(strKey)), OverrideCode()))
        state().paths.gSitePath = vb::Trim(strSitePath);
}

void register_clsMain()
{
    // The host may call iView and eView without starting the add-in's main
    // window, so the item windows are wired here, with the class.
    views::InstallViewServices();
    // Each run of this factory makes a new clsMain.
    com::register_class(kProgId, [] { return std::make_shared<clsMain>(); });
}

}
