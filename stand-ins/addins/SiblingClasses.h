#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/com/SiblingAddIns.h"
#include "stand-ins/addins/SiblingFiles.h"

namespace standins {

// What a sibling stand-in knows of its site.
struct SiblingConfig {
    std::string dataFolder;    // what DLOC answers
    std::string programFolder; // what CLOC answers (the e-mail add-in)
    std::string overrideCode;  // the only key SetOverride accepts
    std::string checkOutCode;  // the only code CheckOutInventory accepts
    std::string accessValue;   // the only first position SendMail accepts
};

// SetOverride with the site's code makes the site path the data folder; any
// other key changes nothing. DLOC answers the data folder.
template<typename Interface>
class SiblingStandIn : public Interface {
public:
    explicit SiblingStandIn(SiblingConfig config)
        : m_config(std::move(config))
    {
    }
    void SetOverride(const std::string& sitePath, const std::string& key) override;
    vb::Variant DLOC() override { return m_config.dataFolder; }

protected:
    const SiblingConfig& config() const { return m_config; }
    // The path of one of the sibling's files in its data folder.
    std::string data_file(const char* name) const;

private:
    SiblingConfig m_config;
};

// Each eqView and CView shows the linked records in a message box and answers
// 1, or answers 0 when there are none.
class ContactsStandIn : public SiblingStandIn<com::ContactsAddIn> {
public:
    using SiblingStandIn::SiblingStandIn;
    vb::Variant CView(const std::string& companyId, const std::string& companyName) override;
};

class InventoryStandIn : public SiblingStandIn<com::InventoryAddIn> {
public:
    using SiblingStandIn::SiblingStandIn;
    vb::Variant eqView(const std::string& itemId, const std::string& dataPath, const std::string& userName,
        const std::string& accessLevel, const std::string& dateFormat) override;
    void R_PATH(const std::shared_ptr<vb::Collection>& paths) override;
    void R_USER(const std::shared_ptr<vb::Collection>& user) override;
    void R_FLAG(const std::shared_ptr<vb::Collection>& flags) override;
    // Records the check-out in its CheckOut table; refuses a wrong code.
    vb::Variant CheckOutInventory(const std::string& itemId, const std::string& code,
        const std::string& userName, const std::string& accessLevel) override;
    void Drop() override { }

private:
    std::shared_ptr<vb::Collection> m_paths;
    std::shared_ptr<vb::Collection> m_user;
    std::shared_ptr<vb::Collection> m_flags;
};

class MaintenanceStandIn : public SiblingStandIn<com::MaintenanceAddIn> {
public:
    using SiblingStandIn::SiblingStandIn;
    vb::Variant eqView(const std::string& itemId, const std::string& userName, const std::string& accessLevel,
        const std::string& dateFormat) override;
};

class PasswordStoreStandIn : public SiblingStandIn<com::PasswordStoreAddIn> {
public:
    using SiblingStandIn::SiblingStandIn;
    vb::Variant eqView(const std::string& itemId) override;
};

class PurchasingStandIn : public SiblingStandIn<com::PurchasingAddIn> {
public:
    using SiblingStandIn::SiblingStandIn;
    vb::Variant eqView(const std::string& itemId, const std::string& userName, const std::string& accessLevel,
        const std::string& dateFormat) override;
};

// Writes each message as a file into the mail folder of the request, with the
// HTML page its body names and its attachments as they are when it is sent.
class MailStandIn : public SiblingStandIn<com::MailAddIn> {
public:
    using SiblingStandIn::SiblingStandIn;
    vb::Variant CLOC() override { return config().programFolder; }
    vb::Variant SendMail(const std::vector<vb::Variant>& request) override;
};

// Makes the sibling creatable by its program identifier.
void register_sibling(Sibling sibling, SiblingConfig config);

}
