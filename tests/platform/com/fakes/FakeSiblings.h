/*
 * Stands in for the sibling add-ins in tests. FakeSibling joins an add-in interface to FakeObject
 * and covers the members they share; the classes derived from it add those of one interface. A
 * call becomes one entry in the class's Script, and members with a result return what the script
 * answers, Empty if nothing is scripted.
 */
#pragma once

#include "platform/com/SiblingAddIns.h"
#include "platform/com/fakes/Script.h"

namespace com::fakes {

// The members every sibling has, recorded.
template<typename Interface>
class FakeSibling : public Interface, public FakeObject {
public:
    // The derived fakes inherit this constructor, which lets FakeClass make them from a script
    // alone.
    explicit FakeSibling(std::shared_ptr<Script> script)
        : FakeObject(std::move(script))
    {
    }

    void SetOverride(const std::string& sitePath, const std::string& key) override
    {
        this->record("SetOverride", { sitePath, key });
    }
    vb::Variant DLOC() override { return this->record("DLOC"); }
};

// Implements ContactsAddIn only, so ComTest can ask for it as a MailAddIn and expect error 438.
class FakeContacts : public FakeSibling<ContactsAddIn> {
public:
    using FakeSibling::FakeSibling;
    vb::Variant CView(const std::string& id, const std::string& name) override
    {
        return record("CView", { id, name });
    }
};

// The collections handed to R_PATH, R_USER and R_FLAG are recorded as
// object arguments; tests read their items through vb::Collection.
class FakeInventory : public FakeSibling<InventoryAddIn> {
public:
    using FakeSibling::FakeSibling;
    // The data path comes second here, so the user is args[2]; in FakeMaintenance and
    // FakePurchasing it is args[1].
    vb::Variant eqView(const std::string& id, const std::string& dataPath,
        const std::string& user, const std::string& level, const std::string& format) override
    {
        return record("eqView", { id, dataPath, user, level, format });
    }
    // These three return nothing, so a scripted answer is dropped, while a scripted failure still
    // raises.
    void R_PATH(const std::shared_ptr<vb::Collection>& c) override { record("R_PATH", { as_object(c) }); }
    void R_USER(const std::shared_ptr<vb::Collection>& c) override { record("R_USER", { as_object(c) }); }
    void R_FLAG(const std::shared_ptr<vb::Collection>& c) override { record("R_FLAG", { as_object(c) }); }
    vb::Variant CheckOutInventory(const std::string& id, const std::string& code,
        const std::string& user, const std::string& level) override
    {
        return record("CheckOutInventory", { id, code, user, level });
    }
    // A call of its own in the record, apart from the "<release>" that the destructor adds.
    void Drop() override { record("Drop"); }

private:
    // Defined in the source file, which includes the collection's header.
    static vb::Variant as_object(const std::shared_ptr<vb::Collection>& c);
};

class FakeMaintenance : public FakeSibling<MaintenanceAddIn> {
public:
    using FakeSibling::FakeSibling;
    vb::Variant eqView(const std::string& id, const std::string& user, const std::string& level,
        const std::string& format) override
    {
        return record("eqView", { id, user, level, format });
    }
};

class FakePasswordStore : public FakeSibling<PasswordStoreAddIn> {
public:
    using FakeSibling::FakeSibling;
    vb::Variant eqView(const std::string& id) override { return record("eqView", { id }); }
};

class FakePurchasing : public FakeSibling<PurchasingAddIn> {
public:
    using FakeSibling::FakeSibling;
    vb::Variant eqView(const std::string& id, const std::string& user, const std::string& level,
        const std::string& format) override
    {
        return record("eqView", { id, user, level, format });
    }
};

class FakeMail : public FakeSibling<MailAddIn> {
public:
    using FakeSibling::FakeSibling;
    vb::Variant CLOC() override { return record("CLOC"); }
    vb::Variant SendMail(const std::vector<vb::Variant>& request) override
    {
        // The request's items become the arguments themselves: a request of three items is
        // recorded as three args, not as one holding a list.
        return record("SendMail", request);
    }
};

}
