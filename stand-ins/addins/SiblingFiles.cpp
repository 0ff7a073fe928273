#include "stand-ins/addins/SiblingFiles.h"

#include "platform/com/SiblingAddIns.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "stand-ins/hostlib/StandInFiles.h"

namespace standins {

namespace {

// Without a size the column takes 255, the longest a Jet text column can be.
Column text(const char* name, long size = 255) { return { name, dao::dbText, size }; }

// A file already there is kept, so an interrupted set-up completes.
void create(const std::string& folder, const char* file, const std::vector<Table>& tables)
{
    // Each file is tested by itself: if gTasks.mdb is there but GWOC.mdb is not, a second run adds
    // only GWOC.mdb. Tables missing from an existing file are not added.
    if (!vb::find_file(folder, file).empty())
        return;
    create_database(vb::resolve_path(vb::join_stored_path(folder, file)), tables);
}

Table item_links(const char* name) { return { name, { text("RoutItem", 50), text("RoutType", 30) } }; }
// Same sizes as item_links, but the column names start with mi, so a query written for one kind of
// table does not fit the other.
Table multi_item_links(const char* name) { return { name, { text("miRoutItem", 50), text("miRoutType", 30) } }; }

}

const char* prog_id(Sibling sibling)
{
    switch (sibling) {
    case Sibling::Contacts:
        return com::kContactsProgId;
    case Sibling::Inventory:
        return com::kInventoryProgId;
    case Sibling::Maintenance:
        return com::kMaintenanceProgId;
    case Sibling::PasswordStore:
        return com::kPasswordStoreProgId;
    case Sibling::Purchasing:
        return com::kPurchasingProgId;
    case Sibling::Mail:
        break;
    }
    // Mail leaves the switch by break and ends here, so that every path returns a value.
    return com::kMailProgId;
}

const char* folder_name(Sibling sibling)
{
    switch (sibling) {
    case Sibling::Contacts:
        return "brisvane";
    case Sibling::Inventory:
        return "tolvek";
    case Sibling::Maintenance:
        return "qardimon";
    case Sibling::PasswordStore:
        return "lumidrop";
    case Sibling::Purchasing:
        return "zentrova";
    case Sibling::Mail:
        break;
    }
    return "vosqret";
}

void create_sibling_files(Sibling sibling, const std::string& folder)
{
    switch (sibling) {
    case Sibling::Contacts:
        // The address column is EMail in Listing but E-Mail in matrix_g; the hyphen means SQL has
        // to put the second name in brackets.
        create(folder, "gMatrix.mdb",
            { { "Listing", { text("Vendor_Number", 20), text("Company_Name", 100), text("EMail", 100) } },
                { "matrix_g", { text("vnum", 20), text("Name", 100), text("Title", 100), text("E-Mail", 100) } } });
        return;
    case Sibling::Inventory:
        create(folder, "GTOLV.MDB",
            { { "gAssoc", { text("aItem", 50), text("AssocItem", 50) } },
                { "gItems",
                    { text("item", 50), text("desc", 100), text("UnitOfMeasure", 15), text("Currency", 50),
                        text("CostCenter", 40) } },
                { "gWH", { text("CostCenter", 40), text("Location", 50) } },
                { "CheckOut", { text("EquipID", 50), text("UserName", 100), text("AccessLevel", 1), text("CheckedOut", 20) } } });
        return;
    case Sibling::Maintenance:
        create(folder, "gTasks.mdb",
            { { "gTasks", { text("TaskID", 50), text("IHCostC", 40), text("ConCostC", 40) } },
                { "OpenWO", { text("RoutItem", 50), text("RoutType", 30), text("IHCostC", 40), text("ConCostC", 40) } },
                item_links("rTasks"), multi_item_links("Ind_Audit"), multi_item_links("oMultiItem"),
                multi_item_links("rMultiItem") });
        create(folder, "GWOC.mdb", { item_links("WOC"), multi_item_links("cAudit") });
        return;
    case Sibling::PasswordStore:
        // PNUM is the one column here that is not text, so it is written out with a size of 0
        // instead of going through text().
        create(folder, "GPWDFSC.MDB", { { "PDF", { { "PNUM", dao::dbLong, 0 }, text("PDF2") } } });
        return;
    case Sibling::Purchasing:
        create(folder, "gPCMain.mdb",
            { { "Details", { text("ItemID", 50), text("UOM", 15), text("Curr", 50), text("CostCenter", 40) } } });
        return;
    case Sibling::Mail:
        return;
    }
}

}
