#pragma once

// A site whose three items P-1, P-2 (category PUMPS) and G-1 each have rows
// in every sibling file that keeps item rows: the inventory's association,
// the maintenance add-in's work orders and tasks of the kinds EQUIPMENT and
// BUILDING, and a password-store entry.

#include "HostLogLines.h"
#include "StartUpFixture.h"

#include "admintools/BulkDelete.h"
#include "admintools/frmBulkDelete.h"
#include "listing/DeletedItems.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Strings.h"
#include "stand-ins/addins/SiblingFiles.h"
#include "stand-ins/hostlib/ReferenceCode.h"
#include "support/HeldForWriting.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace startup::testing {

using standins::Sibling;

using test_support::HeldForWriting;


// A sibling row naming an item: its table, its item, and what else tells
// it from the item's other rows.
struct LinkRow {
    std::string table;
    std::string item;
    std::string rest;
    auto operator<=>(const LinkRow&) const = default;
};

inline void PrintTo(const LinkRow& row, std::ostream* out) { *out << row.table << "|" << row.item << "|" << row.rest; }

class SiblingLinksFixture : public StartUpFixture {
protected:
    SiblingLinksFixture()
    {
        add_items({ { "P-1", "PUMPS" }, { "P-2", "PUMPS" }, { "G-1", "GENERAL" } });
        for (const char* id : { "P-1", "P-2", "G-1" }) {
            sibling(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES ('BOLT', ?)", { id });
            for (const char* file_table : { "gTasks.mdb|OpenWO", "gTasks.mdb|rTasks", "GWOC.mdb|WOC" }) {
                const std::string file(file_table, std::strchr(file_table, '|'));
                const std::string table(std::strchr(file_table, '|') + 1);
                for (const char* kind : { "EQUIPMENT", "BUILDING" })
                    sibling(Sibling::Maintenance, file.c_str(),
                        "INSERT INTO " + table + " (RoutItem, RoutType) VALUES (?, ?)", { id, kind });
            }
            sibling(Sibling::PasswordStore, "GPWDFSC.MDB", "INSERT INTO PDF (PNUM, PDF2) VALUES (?, ?)",
                { vb::Variant::long_value(++m_entries), standins::encode_reference(id) });
        }
    }

    void add_items(const std::vector<std::pair<const char*, const char*>>& items)
    {
        for (const auto& [id, category] : items)
            execute(equipment_db(), "INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES (?, 'ITEM', ?)", { id, category });
        execute(equipment_db(), "INSERT INTO Class (Class) VALUES ('PUMPS')");
    }

    void sibling(Sibling s, const char* file, const std::string& sql, const dao::Params& params)
    {
        execute(site.sibling_data(s) / file, sql, params);
    }

    std::vector<std::vector<std::string>> read(const fs::path& file, const std::string& sql)
    {
        std::vector<std::vector<std::string>> rows;
        if (!fs::exists(file))
            return rows; // a file put away by the test
        auto db = dao::OpenDatabase(file.string());
        auto rs = db.OpenRecordset(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::vector<std::string> row;
            for (long i = 0; i < rs.Fields().Count(); ++i)
                row.push_back(vb::text_of(rs.Fields(i).Value()));
            rows.push_back(row);
        }
        db.Close();
        return rows;
    }

    // Every row of the siblings that names an item, sorted.
    std::vector<LinkRow> link_rows()
    {
        std::vector<LinkRow> rows;
        for (const auto& r : read(site.sibling_data(Sibling::Inventory) / "GTOLV.MDB", "SELECT AssocItem, aItem FROM gAssoc"))
            rows.push_back({ "gAssoc", r[0], r[1] });
        for (const auto& [file, table] : { std::pair { "gTasks.mdb", "OpenWO" }, std::pair { "gTasks.mdb", "rTasks" },
                 std::pair { "GWOC.mdb", "WOC" } })
            for (const auto& r : read(site.sibling_data(Sibling::Maintenance) / file,
                     std::string("SELECT RoutItem, RoutType FROM ") + table))
                rows.push_back({ table, r[0], r[1] });
        for (const auto& r : read(site.sibling_data(Sibling::PasswordStore) / "GPWDFSC.MDB", "SELECT PDF2, PNUM FROM PDF"))
            rows.push_back({ "PDF", standins::decode_reference(vb::UCase(vb::Trim(r[0]))), r[1] });
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    std::vector<std::string> associated()
    {
        std::vector<std::string> items;
        for (const LinkRow& row : link_rows())
            if (row.table == "gAssoc")
                items.push_back(row.item);
        return items;
    }

    std::set<std::string> stored_items()
    {
        std::set<std::string> ids;
        for (const auto& r : read(equipment_db(), "SELECT e_ID FROM Equip"))
            ids.insert(r[0]);
        return ids;
    }

    // BULK DELETE of the category PUMPS, answered Yes.
    void bulk_delete_pumps()
    {
        driver.on_modal("frmBulkDelete", [this](forms::Form& form) {
            auto& w = static_cast<admintools::frmBulkDelete&>(form);
            w.Combo1.set_text("PUMPS", forms::FireEvents::Yes);
            driver.answer(forms::vbYes);
            w.Command1.user_click();
        });
        admintools::ShowBulkDelete();
    }

    // DEL of the item, answered Yes.
    void delete_item(const std::string& id)
    {
        select_item(id);
        driver.answer(forms::vbYes);
        f().Command3.fire_click();
    }

    // An entry as an earlier build, or a hand, writes it into the outbox:
    // its kind and its body's records.
    void forge_entry(const std::string& kind, const std::vector<std::string>& records)
    {
        std::string body;
        for (const std::string& record : records)
            body += std::to_string(record.size()) + ":" + record + "\n";
        forge_outbox_row(kind, "", body);
    }


    std::vector<std::string> host_log() const { return host_log_texts(site.log()); }

    int m_entries = 0;
};

}
