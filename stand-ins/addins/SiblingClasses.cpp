/*
 * Answers add-in calls from the sibling programs' own databases: a view call builds a path with
 * data_file, collects matching rows through rows_of and hands them to show, which reports by
 * message box and return value. Checking out an item is the one call here that writes. Each object
 * carries its own configuration, whose data folder SetOverride can change for later calls.
 * register_sibling ties each class to its program id, and the instantiations at the end provide
 * the shared template's code for other source files.
 */
#include "stand-ins/addins/SiblingClasses.h"

#include "platform/com/ComObject.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "stand-ins/hostlib/ReferenceCode.h"
#include "stand-ins/hostlib/StandInFiles.h"

namespace standins {

namespace {

// Every row of a query, each as its fields joined by " - ".
std::vector<std::string> rows_of(const std::string& path, const std::string& sql, const dao::Params& params)
{
    auto db = dao::OpenDatabase(path);
    auto rs = db.OpenRecordset(sql, params);
    std::vector<std::string> rows;
    // A query without matches skips the loop and gives an empty list, which show turns into a 0.
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string row;
        for (long i = 0; i < rs.Fields().Count(); ++i)
            row += (i ? " - " : "") + vb::text_of(rs.Fields(i).Value());
        rows.push_back(row);
    }
    rs.Close();
    db.Close();
    return rows;
}

// Returns byte 0 without a message when there is nothing to show, and byte 1 once the box has been
// shown, so the caller can tell the two apart.
vb::Variant show(const std::string& title, const std::vector<std::string>& rows)
{
    if (rows.empty())
        return vb::Variant::byte(0);
    std::string text;
    for (const auto& row : rows)
        text += row + "\r\n";
    forms::MsgBox(text, forms::vbInformation, title);
    return vb::Variant::byte(1);
}

}

// Only the given key is trimmed and put in upper case (" ab1 " becomes "AB1"), so overrideCode
// must be configured that way. An empty overrideCode turns the override off; without that test a
// blank key would match it. A wrong key changes nothing and raises no error.
template<typename Interface>
void SiblingStandIn<Interface>::SetOverride(const std::string& sitePath, const std::string& key)
{
    if (!m_config.overrideCode.empty() && vb::UCase(vb::Trim(key)) == m_config.overrideCode)
        m_config.dataFolder = vb::Trim(sitePath);
}

// Builds the path afresh on each call, so a folder set by SetOverride applies from the next query
// on.
template<typename Interface>
std::string SiblingStandIn<Interface>::data_file(const char* name) const
{
    return vb::resolve_path(vb::join_stored_path(m_config.dataFolder, name));
}

vb::Variant ContactsStandIn::CView(const std::string&, const std::string& companyName)
{
    return show("Brisvane", rows_of(data_file("gMatrix.mdb"),
        "SELECT Company_Name, EMail FROM Listing WHERE Company_Name = ?", { companyName }));
}

// The left join keeps an associated item that has no row in gItems; its description is then Null.
vb::Variant InventoryStandIn::eqView(const std::string& itemId, const std::string&, const std::string&,
    const std::string&, const std::string&)
{
    return show("Tolvek", rows_of(data_file("GTOLV.MDB"),
        "SELECT g.aItem, d.desc FROM gAssoc g LEFT JOIN gItems d ON g.aItem = d.item WHERE g.AssocItem = ?",
        { itemId }));
}

// These three keep the caller's collection itself, not a copy, so later changes to it are seen
// here too.
void InventoryStandIn::R_PATH(const std::shared_ptr<vb::Collection>& paths) { m_paths = paths; }
void InventoryStandIn::R_USER(const std::shared_ptr<vb::Collection>& user) { m_user = user; }
void InventoryStandIn::R_FLAG(const std::shared_ptr<vb::Collection>& flags) { m_flags = flags; }

vb::Variant InventoryStandIn::CheckOutInventory(const std::string& itemId, const std::string& code,
    const std::string& userName, const std::string& accessLevel)
{
    // Checked before the database is opened, so a refused call writes nothing. With no code
    // configured, each check-out is refused.
    if (config().checkOutCode.empty() || code != config().checkOutCode)
        vb::raise(70, "Permission denied", "tolvek.clsMain");
    auto db = dao::OpenDatabase(data_file("GTOLV.MDB"));
    // dbFailOnError makes a failed insert raise an error; without it the call could return as if
    // the item were checked out.
    db.Execute("INSERT INTO CheckOut (EquipID, UserName, AccessLevel, CheckedOut) VALUES (?, ?, ?, ?)",
        dao::dbFailOnError, { itemId, userName, accessLevel, timestamp() });
    db.Close();
    return "";
}

vb::Variant MaintenanceStandIn::eqView(const std::string& itemId, const std::string&, const std::string&,
    const std::string&)
{
    // The item id is passed twice, once for each placeholder of the union. Closed orders are in
    // another database, so they need a second query and are listed last.
    auto rows = rows_of(data_file("gTasks.mdb"),
        "SELECT 'OPEN', RoutItem FROM OpenWO WHERE RoutItem = ? AND RoutType = 'EQUIPMENT' "
        "UNION ALL SELECT 'ROUTINE', RoutItem FROM rTasks WHERE RoutItem = ? AND RoutType = 'EQUIPMENT'",
        { itemId, itemId });
    for (auto& row : rows_of(data_file("GWOC.mdb"),
             "SELECT 'CLOSED', RoutItem FROM WOC WHERE RoutItem = ? AND RoutType = 'EQUIPMENT'", { itemId }))
        rows.push_back(row);
    return show("Qardimon", rows);
}

vb::Variant PasswordStoreStandIn::eqView(const std::string& itemId)
{
    std::vector<std::string> rows;
    // The reference is stored encoded, so SQL can't filter on it: each row is read, decoded and
    // compared here.
    for (const auto& row : rows_of(data_file("GPWDFSC.MDB"), "SELECT PNUM, PDF2 FROM PDF", {})) {
        // For "12 - AB" the separator is at 2, so the reference starts at 5 and the number is the
        // first 2 characters. A reference that fails to decode stays empty, and the loop goes on
        // with the next row.
        const auto separator = row.find(" - ");
        std::string reference;
        vb::skip_on_error([&] { reference = decode_reference(vb::UCase(vb::Trim(row.substr(separator + 3)))); });
        if (reference == itemId)
            rows.push_back("Password entry " + row.substr(0, separator));
    }
    return show("Lumidrop", rows);
}

vb::Variant PurchasingStandIn::eqView(const std::string& itemId, const std::string&, const std::string&,
    const std::string&)
{
    return show("Zentrova", rows_of(data_file("gPCMain.mdb"),
        "SELECT ItemID, UOM, Curr, CostCenter FROM Details WHERE ItemID = ?", { itemId }));
}

// Each factory holds its own copy of config and makes a new object per call, so an override on one
// object doesn't reach the others. A new Sibling value needs a case here, or an unset factory is
// registered.
void register_sibling(Sibling sibling, SiblingConfig config)
{
    com::Factory factory;
    switch (sibling) {
    case Sibling::Contacts:
        factory = [config] { return std::make_shared<ContactsStandIn>(config); };
        break;
    case Sibling::Inventory:
        factory = [config] { return std::make_shared<InventoryStandIn>(config); };
        break;
    case Sibling::Maintenance:
        factory = [config] { return std::make_shared<MaintenanceStandIn>(config); };
        break;
    case Sibling::PasswordStore:
        factory = [config] { return std::make_shared<PasswordStoreStandIn>(config); };
        break;
    case Sibling::Purchasing:
        factory = [config] { return std::make_shared<PurchasingStandIn>(config); };
        break;
    case Sibling::Mail:
        factory = [config] { return std::make_shared<MailStandIn>(config); };
        break;
    }
    com::register_class(prog_id(sibling), factory);
}

}

namespace standins {

// The template's members are defined in this source file, so other files can link to them only for
// the interfaces instantiated here; a new add-in interface needs its own line.
template class SiblingStandIn<com::ContactsAddIn>;
template class SiblingStandIn<com::InventoryAddIn>;
template class SiblingStandIn<com::MaintenanceAddIn>;
template class SiblingStandIn<com::PasswordStoreAddIn>;
template class SiblingStandIn<com::PurchasingAddIn>;
template class SiblingStandIn<com::MailAddIn>;

}
