/*
 * Sets up a site whose sibling files still link to an item the equipment database no longer holds,
 * and gives tests the means to change those links and read them back. The constructor builds the
 * equipment file before any item is stored, then fills the inventory, maintenance and password
 * files. After a change, tests compare inventory(), tasks() and passwords() with the constants at
 * the end; rows come back sorted, so insertion order does not matter.
 */
#pragma once

#include "SiblingSiteFixture.h"

#include "platform/vb/Strings.h"
#include "schema/DatabaseBuilders.h"
#include "services/ItemLinkChanges.h"
#include "siblings/ItemLinkWork.h"
#include "support/StraightSql.h"

#include <filesystem>
#include <string>
#include <vector>

namespace siblings::testing {

using Rows = std::vector<std::string>;

// Links of PUMP-1 and of another item in every sibling file; the maintenance
// rows also name PUMP-1 as a building. The equipment file stores VALVE-2 and
// PUMP-10, not PUMP-1: it was deleted, or renamed, by the change whose
// work on the siblings' rows the test does.
class ItemLinkFixture : public SiblingSiteFixture {
protected:
    ItemLinkFixture()
    {
        std::filesystem::create_directories(root / "data");
        schema::BuildEquipmentDatabase(equipment_db().string());
        services::state().data.gDataPath = (root / "data").string();
        // PUMP-10 begins with PUMP-1, so matching by prefix instead of by the whole identifier
        // would show as a lost or altered entry.
        store_items({ "VALVE-2", "PUMP-10" });
        for (const char* id : { "PUMP-1", "VALVE-2" })
            execute(standins::Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES ('BOLT', ?)",
                { id });
        for (const auto& [name, table] : { std::pair { "gTasks.mdb", "OpenWO" }, std::pair { "gTasks.mdb", "rTasks" },
                 std::pair { "GWOC.mdb", "WOC" } })
            for (const auto& [id, kind] : { std::pair { "PUMP-1", "EQUIPMENT" }, std::pair { "PUMP-1", "BUILDING" },
                     std::pair { "VALVE-2", "EQUIPMENT" } })
                execute(standins::Sibling::Maintenance, name,
                    std::string("INSERT INTO ") + table + " (RoutItem, RoutType) VALUES (?, ?)", { id, kind });
        // Two entries of the item (one stored lower-case with blanks), and
        // an entry of another item sharing the first one's number.
        const std::string pump = standins::encode_reference("PUMP-1");
        add_password(1, pump);
        add_password(2, " " + vb::LCase(pump) + " ");
        add_password(1, standins::encode_reference("VALVE-2"));
        add_password(3, standins::encode_reference("PUMP-10"));
        // The scripted host encodes just as the rows above were encoded, so a reference obtained
        // through it can match them.
        host.script->answer_with("ecode",
            [](const auto& args) { return vb::Variant(standins::encode_reference(vb::text_of(args.at(0)))); });
    }

    std::filesystem::path equipment_db() const { return root / "data" / "gEInfo.mdb"; }

    // Another copy's change to the items stored.
    void store_items(const std::vector<std::string>& ids)
    {
        // The identifier is pasted into the statement and must hold no apostrophe. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        for (const std::string& id : ids)
            ASSERT_EQ(test_support::straight_sql(equipment_db(), "INSERT INTO Equip (e_ID) VALUES ('" + id + "')"), "");
    }
    void unstore_item(const std::string& id)
    {
        ASSERT_EQ(test_support::straight_sql(equipment_db(), "DELETE FROM Equip WHERE e_ID = '" + id + "'"), "");
    }

    // The change on every file, file after file.
    static void change_everywhere(services::ItemLinkChange change)
    {
        // The change is a copy, so setting its file for each round leaves the caller's untouched.
        for (const services::SiblingLinkFile file : services::kSiblingLinkFiles) {
            change.file = file;
            ChangeItemLinks(change);
        }
    }
    static services::ItemLinkChange removal(const std::vector<std::string>& ids)
    {
        // Inventory is only a starting value that change_everywhere() replaces; passed on
        // directly, the change concerns that one file.
        return { services::ItemLinkChange::Kind::Remove, services::SiblingLinkFile::Inventory, ids, {} };
    }
    static services::ItemLinkChange rename(const std::string& currentId, const std::string& newId)
    {
        return { services::ItemLinkChange::Kind::Rename, services::SiblingLinkFile::Inventory, { currentId }, newId };
    }

    void add_password(int number, const std::string& reference)
    {
        execute(standins::Sibling::PasswordStore, "GPWDFSC.MDB", "INSERT INTO PDF (PNUM, PDF2) VALUES (?, ?)",
            { vb::Variant::long_value(number), reference });
    }

    Rows inventory()
    {
        return rows(standins::Sibling::Inventory, "GTOLV.MDB", "SELECT AssocItem FROM gAssoc ORDER BY AssocItem");
    }
    Rows tasks(const char* name, const char* table)
    {
        return rows(standins::Sibling::Maintenance, name,
            std::string("SELECT RoutItem, RoutType FROM ") + table + " ORDER BY RoutItem, RoutType");
    }
    Rows passwords()
    {
        Rows decoded;
        for (const std::string& row :
            rows(standins::Sibling::PasswordStore, "GPWDFSC.MDB", "SELECT PNUM, PDF2 FROM PDF ORDER BY PNUM, PDF2")) {
            // The number comes first and holds no bar, so the first bar is the separator even if
            // the encoded text contains one.
            const auto bar = row.find('|');
            // Trimmed and upper-cased before decoding, so the entry stored in lower case with
            // blanks reads as "2|PUMP-1".
            decoded.push_back(
                row.substr(0, bar) + "|" + standins::decode_reference(vb::UCase(vb::Trim(row.substr(bar + 1)))));
        }
        // The query ordered by the encoded text, which need not be the order of the decoded one.
        std::sort(decoded.begin(), decoded.end());
        return decoded;
    }
    // Everything the siblings hold, for comparing whole sites.
    Rows everything()
    {
        Rows all = inventory();
        for (const auto& part : { tasks("gTasks.mdb", "OpenWO"), tasks("gTasks.mdb", "rTasks"), passwords() })
            all.insert(all.end(), part.begin(), part.end());
        // Tests may move this file away; it then adds no rows instead of being opened.
        if (std::filesystem::exists(file(standins::Sibling::Maintenance, "GWOC.mdb")))
            for (const auto& row : tasks("GWOC.mdb", "WOC"))
                all.push_back(row);
        return all;
    }

    const Rows kOthersOnly { "VALVE-2" };
    // Only the EQUIPMENT row of PUMP-1 goes; the BUILDING row has the same identifier but names
    // another kind of thing.
    const Rows kTasksLeft { "PUMP-1|BUILDING", "VALVE-2|EQUIPMENT" };
    const Rows kAllTasks { "PUMP-1|BUILDING", "PUMP-1|EQUIPMENT", "VALVE-2|EQUIPMENT" };
    // Of 1|PUMP-1, 1|VALVE-2, 2|PUMP-1 and 3|PUMP-10, both PUMP-1 entries go. 1|VALVE-2 stays,
    // which shows that entries are chosen by reference and not by number.
    const Rows kPasswordsLeft { "1|VALVE-2", "3|PUMP-10" };
};

}
