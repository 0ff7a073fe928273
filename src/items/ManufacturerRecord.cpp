#include "items/ManufacturerRecord.h"

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/com/ComObject.h"
#include "platform/com/SiblingAddIns.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <cstdint>
#include <memory>

namespace items {

namespace {

// The contacts add-in, told the site path when one is set; nullptr when it
// cannot be reached, after the user was told.
std::shared_ptr<com::ContactsAddIn> ContactsLink()
{
    try {
        auto contacts = com::create<com::ContactsAddIn>(com::kContactsProgId);
        const std::string& site = services::state().paths.gSitePath;
        if (!vb::Trim(site).empty())
            contacts->SetOverride(site, services::OverrideCode());
        return contacts;
    } catch (const vb::Error&) {
        forms::MsgBox("To select or assign a MANUFACTURER to a record,\r\nyou must have the BRISVANE add-in installed.",
            forms::vbCritical + forms::vbOKOnly, "Invalid Link");
        return nullptr;
    }
}

}

namespace {

// Asks the contacts add-in to show a company; "Missing Information" when it
// holds no such company or the call fails.
void view_company(std::shared_ptr<com::ContactsAddIn> contacts, const std::string& name)
{
    std::uint8_t found = 0;
    vb::skip_on_error([&] { found = vb::CByte(contacts->CView("", name)); });
    contacts.reset();
    if (found == 0)
        forms::MsgBox("Information for this manufacturer has been removed.", forms::vbCritical + forms::vbOKOnly,
            "Missing Information");
}

}

void ShowManufacturerRecord()
{
    // The link is made before the field is looked at, so a missing add-in is
    // reported even for an item without a manufacturer.
    auto contacts = ContactsLink();
    if (!contacts)
        return;
    std::string name;
    vb::skip_on_error([&] { name = vb::UCase(vb::Trim(mainwindow::main_window().Combo9.text())); });
    if (name.empty())
        return; // no manufacturer: nothing to show
    view_company(std::move(contacts), name);
}

void ShowCompanyRecord(const std::string& name)
{
    if (auto contacts = ContactsLink())
        view_company(std::move(contacts), name);
}

}
