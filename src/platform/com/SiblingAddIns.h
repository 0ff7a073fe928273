#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vb/Variant.h"

namespace vb {
class Collection;
}

namespace com {

// Program identifiers as the detection spells them; every spelling of the
// same class reaches the same registration.
inline constexpr const char* kContactsProgId = "brisvane.clsMain";
inline constexpr const char* kInventoryProgId = "tolvek.clsMain";
inline constexpr const char* kMaintenanceProgId = "qardimon.clsMain";
inline constexpr const char* kPasswordStoreProgId = "lumidrop.clsMain";
inline constexpr const char* kPurchasingProgId = "zentrova.clsMain";
inline constexpr const char* kMailProgId = "Vosqret.clsMain";

// What every sibling add-in's clsMain offers: a site override and its data
// folder. Answers are Variants because a sibling may answer Null.
class SiblingAddIn : public vb::Object {
public:
    virtual void SetOverride(const std::string& sitePath, const std::string& key) = 0;
    virtual vb::Variant DLOC() = 0;
};

// Contacts and manufacturers: shows a company's record; 0 when there is none.
class ContactsAddIn : public SiblingAddIn {
public:
    virtual vb::Variant CView(const std::string& companyId, const std::string& companyName) = 0;
};

// Inventory: the linked inventory of an item, and check-out to an item.
class InventoryAddIn : public SiblingAddIn {
public:
    virtual vb::Variant eqView(const std::string& itemId, const std::string& dataPath,
        const std::string& userName, const std::string& accessLevel,
        const std::string& dateFormat) = 0;
    virtual void R_PATH(const std::shared_ptr<vb::Collection>& paths) = 0;
    virtual void R_USER(const std::shared_ptr<vb::Collection>& user) = 0;
    virtual void R_FLAG(const std::shared_ptr<vb::Collection>& flags) = 0;
    virtual vb::Variant CheckOutInventory(const std::string& itemId, const std::string& code,
        const std::string& userName, const std::string& accessLevel) = 0;
    virtual void Drop() = 0;
};

// Maintenance and work orders: the work orders of an item.
class MaintenanceAddIn : public SiblingAddIn {
public:
    virtual vb::Variant eqView(const std::string& itemId, const std::string& userName,
        const std::string& accessLevel, const std::string& dateFormat) = 0;
};

// Password store: the passwords kept for an item.
class PasswordStoreAddIn : public SiblingAddIn {
public:
    virtual vb::Variant eqView(const std::string& itemId) = 0;
};

// Purchasing: the purchase orders of an item.
class PurchasingAddIn : public SiblingAddIn {
public:
    virtual vb::Variant eqView(const std::string& itemId, const std::string& userName,
        const std::string& accessLevel, const std::string& dateFormat) = 0;
};

// E-mail notification: its program folder, and sending one message. The
// request is positional (20 or 25 positions); the answer is "" (or blanks)
// when the mail went out, otherwise the reason it did not.
class MailAddIn : public SiblingAddIn {
public:
    virtual vb::Variant CLOC() = 0;
    virtual vb::Variant SendMail(const std::vector<vb::Variant>& request) = 0;
};

}
