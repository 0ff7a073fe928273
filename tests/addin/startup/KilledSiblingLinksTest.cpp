// The rows of the sibling add-ins that name items, when DEL, BULK DELETE or
// RENAME is killed at any sync of a file: whatever the kill left,
// the next start leaves every row naming an item that is stored, and keeps
// every row of those items.

#include "StartUpFixture.h"

#include "KilledRun.h"
#include "admintools/BulkDelete.h"
#include "admintools/frmBulkDelete.h"
#include "items/frmRename.h"
#include "listing/DeletedItems.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Strings.h"
#include "stand-ins/addins/SiblingFiles.h"
#include "stand-ins/hostlib/ReferenceCode.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace startup::testing {
namespace {

using standins::Sibling;

// A sibling row naming an item: its table, its item, and what else tells
// it from the item's other rows.
struct LinkRow {
    std::string table;
    std::string item;
    std::string rest;
    auto operator<=>(const LinkRow&) const = default;
};

void PrintTo(const LinkRow& row, std::ostream* out) { *out << row.table << "|" << row.item << "|" << row.rest; }

class KilledSiblingLinksTest : public StartUpFixture {
protected:
    KilledSiblingLinksTest()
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

    // The rows as they must stand with `stored` items: those of the items
    // gone are gone, those of a renamed item name it by its new identifier,
    // and every other row is as it was. Rows of the maintenance add-in of
    // another kind of object than an item stay whatever their identifier.
    static std::vector<LinkRow> rows_for(const std::vector<LinkRow>& before, const std::set<std::string>& stored,
        const std::map<std::string, std::string>& renamed)
    {
        std::vector<LinkRow> rows;
        for (LinkRow row : before) {
            const bool ofAnItem = row.rest != "BUILDING";
            if (ofAnItem && renamed.contains(row.item) && stored.contains(renamed.at(row.item)))
                row.item = renamed.at(row.item);
            if (!ofAnItem || stored.contains(row.item))
                rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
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

    // Kills `change` at each sync of a file in turn, from the
    // first until it runs to its end, each time on the site as it was, and
    // starts the program again after each kill.
    void kill_at_each_call(const std::function<void()>& change, const std::map<std::string, std::string>& renamed = {})
    {
        const fs::path kept = root / "kept";
        fs::copy(site.root, kept, fs::copy_options::recursive);
        const std::vector<LinkRow> before = link_rows();
        ASSERT_EQ(before.size(), 3u * 8);
        int leftHalfDone = 0;
        bool killed = true;
        long at = 1;
        for (; killed; ++at) {
            SCOPED_TRACE("killed at sync " + std::to_string(at));
            fs::remove_all(site.root);
            fs::copy(kept, site.root, fs::copy_options::recursive);
            killed = KilledAtDatabaseCall(at, [this] { start(); }, change);
            const std::set<std::string> stored = stored_items();
            if (link_rows() != rows_for(before, stored, renamed))
                ++leftHalfDone;

            ASSERT_FALSE(start());
            EXPECT_EQ(stored_items(), stored);
            ASSERT_EQ(link_rows(), rows_for(before, stored, renamed));
        }
        EXPECT_NE(stored_items(), (std::set<std::string> { "G-1", "P-1", "P-2" })) << "the change ran to its end";
        // Without the next start, some kills leave rows that name an item
        // that is gone, or the name it had.
        EXPECT_GT(leftHalfDone, 0);
        EXPECT_GT(at, 4);
    }

    int m_entries = 0;
};

TEST_F(KilledSiblingLinksTest, ADeleteOfOneItem)
{
    kill_at_each_call([this] {
        select_item("P-1");
        driver.answer(forms::vbYes);
        f().Command3.fire_click();
    });
}

TEST_F(KilledSiblingLinksTest, ABulkDeleteOfACategory)
{
    kill_at_each_call([this] { bulk_delete_pumps(); });
}

TEST_F(KilledSiblingLinksTest, ARenameOfAnItem)
{
    kill_at_each_call(
        [this] {
            select_item("P-1");
            driver.on_modal("frmRename", [](forms::Form& form) {
                auto& w = static_cast<items::frmRename&>(form);
                w.Text2.set_text("P-9", forms::FireEvents::Yes);
                w.Command1.user_click();
            });
            f().Command59.fire_click();
        },
        { { "P-1", "P-9" } });
}

// A file that cannot be written now keeps the rows of the items that go,
// and of the changes after them, for a later run: each item is reported as
// a removal of its own reports it, the items are deleted all the same, and
// the next start, with the file back, removes every row without a word.
TEST_F(KilledSiblingLinksTest, RowsAFileCannotLoseNowAreToldAndTheNextStartRemovesThem)
{
    const fs::path work_orders = site.sibling_data(Sibling::Maintenance) / "GWOC.mdb";
    fs::rename(work_orders, work_orders.string() + ".away");
    ASSERT_FALSE(start());
    driver.clear_boxes();
    bulk_delete_pumps();
    EXPECT_EQ(box_titles(),
        (std::vector<std::string> { "Confirm", "KD328 : Update Failed", "KD328 : Update Failed", "Success" }));
    EXPECT_NE(driver.boxes()[1].text.find("GWOC.mdb"), std::string::npos) << driver.boxes()[1].text;
    EXPECT_EQ(stored_items(), std::set<std::string> { "G-1" });
    EXPECT_EQ(associated(), std::vector<std::string> { "G-1" }) << "the file before the missing one is done";

    // The next change's rows wait behind, in order.
    driver.clear_boxes();
    select_item("G-1");
    driver.answer(forms::vbYes);
    f().Command3.fire_click();
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "KD328 : Update Failed", "Success" }));
    EXPECT_TRUE(stored_items().empty());
    EXPECT_EQ(associated(), std::vector<std::string> { "G-1" });

    fs::rename(work_orders.string() + ".away", work_orders);
    driver.clear_boxes();
    ASSERT_FALSE(start());
    std::vector<std::string> left;
    for (const LinkRow& row : link_rows())
        left.push_back(row.table + "|" + row.item + "|" + row.rest);
    EXPECT_EQ(left,
        (std::vector<std::string> { "OpenWO|G-1|BUILDING", "OpenWO|P-1|BUILDING", "OpenWO|P-2|BUILDING",
            "WOC|G-1|BUILDING", "WOC|P-1|BUILDING", "WOC|P-2|BUILDING", "rTasks|G-1|BUILDING", "rTasks|P-1|BUILDING",
            "rTasks|P-2|BUILDING" }));
    EXPECT_EQ(box_titles(), std::vector<std::string> {});
}

}
}
