#include "items/commands/RenameItem.h"

#include "CountedStatements.h"
#include "ItemToolsFixture.h"
#include "support/JoinedRows.h"
#include "items/frmRename.h"
#include "services/ItemLinkChanges.h"
#include "services/Outbox.h"
#include "siblings/ItemLinkWork.h"
#include "support/HeldForWriting.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "stand-ins/addins/SiblingFiles.h"
#include "stand-ins/hostlib/ReferenceCode.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace items {
namespace {

using Rows = std::vector<std::string>;

// The tables of the maintenance add-in that refer to items, with the columns
// of the identifier and of the object's kind.
struct LinkTable {
    const char* file;
    const char* table;
    const char* item;
    const char* kind;
};
const LinkTable kLinkTables[] = {
    { "gTasks.mdb", "OpenWO", "RoutItem", "RoutType" },
    { "gTasks.mdb", "rTasks", "RoutItem", "RoutType" },
    { "gTasks.mdb", "Ind_Audit", "miRoutItem", "miRoutType" },
    { "gTasks.mdb", "oMultiItem", "miRoutItem", "miRoutType" },
    { "gTasks.mdb", "rMultiItem", "miRoutItem", "miRoutType" },
    { "GWOC.mdb", "WOC", "RoutItem", "RoutType" },
    { "GWOC.mdb", "cAudit", "miRoutItem", "miRoutType" },
};

class ItemRenameTest : public testing::ItemToolsFixture {
protected:
    ItemRenameTest()
    {
        insert({ { "e_ID", "PUMP-1" }, { "e_Desc", "MAIN PUMP" }, { "e_Cat", "GENERAL" } });
        insert({ { "e_ID", "PUMP-10" }, { "e_Desc", "SPARE PUMP" }, { "e_Cat", "GENERAL" } });
        insert({ { "e_ID", "VALVE-9" }, { "e_Desc", "VALVE" }, { "e_Cat", "GENERAL" }, { "ParentItem", "PUMP-1" } });
        for (const char* id : { "PUMP-1", "PUMP-10" }) {
            execute("INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES (?, 'MANUAL', '/m.pdf', '0')",
                { id });
            execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('PUMPS', ?, '1', '40 L')",
                { id });
        }
        host->answer_with("ecode", [](const auto& args) { return vb::Variant(standins::encode_reference(vb::text_of(args.at(0)))); });
        host->answer_with("dcode", [](const auto& args) { return vb::Variant(standins::decode_reference(vb::text_of(args.at(0)))); });
        ::siblings::ConnectItemLinkWork();
        start_up();
        select("PUMP-1");
        driver.clear_boxes();
    }
    ~ItemRenameTest() override
    {
        for (const char* kind : { services::kSiblingRowsOutboxKind, services::kItemLinksOutboxKind })
            services::RegisterOutboxWorker(kind, nullptr);
    }

    // The three siblings that keep item references, each with rows of the
    // item, of another kind of object with the same identifier, and of
    // another item.
    void siblings()
    {
        auto& folders = services::state().folders;
        folders.gInventoryDataPath = folder("tolvek", standins::Sibling::Inventory);
        folders.gMaintenanceDataPath = folder("qardimon", standins::Sibling::Maintenance);
        folders.gPasswordDataPath = folder("lumidrop", standins::Sibling::PasswordStore);
        for (const auto& [part, id] : std::vector<std::pair<const char*, const char*>> { { "BOLT", "PUMP-1" }, { "NUT", "PUMP-10" } })
            sibling_execute(folders.gInventoryDataPath, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES (?, ?)",
                { part, id });
        const std::vector<std::pair<const char*, const char*>> links { { "PUMP-1", "EQUIPMENT" },
            { "PUMP-1", "BUILDING" }, { "PUMP-10", "EQUIPMENT" } };
        for (const auto& t : kLinkTables)
            for (const auto& [id, kind] : links)
                sibling_execute(folders.gMaintenanceDataPath, t.file,
                    std::string("INSERT INTO ") + t.table + " (" + t.item + ", " + t.kind + ") VALUES (?, ?)", { id, kind });
        const std::string pump = standins::encode_reference("PUMP-1");
        const std::vector<std::pair<int, std::string>> references { { 1, pump },
            { 2, standins::encode_reference("PUMP-10") }, { 3, " " + vb::LCase(pump) + " " } };
        for (const auto& [number, reference] : references)
            sibling_execute(folders.gPasswordDataPath, "GPWDFSC.MDB", "INSERT INTO PDF (PNUM, PDF2) VALUES (?, ?)",
                { vb::Variant::long_value(number), vb::Variant(reference) });
    }

    std::string folder(const char* name, standins::Sibling sibling)
    {
        const auto path = root / name;
        std::filesystem::create_directories(path);
        standins::create_sibling_files(sibling, path.string());
        return path.string();
    }

    void sibling_execute(const std::string& folder, const char* file, const std::string& sql, const dao::Params& params = {})
    {
        auto db = dao::OpenDatabase(vb::join_stored_path(folder, file));
        db.Execute(sql, dao::dbFailOnError, params);
        db.Close();
    }

    // The rows of a statement, each row's columns joined by "|".
    Rows rows(const std::string& path, const std::string& sql) { return test_support::joined_rows(path, sql); }

    Rows own(const std::string& sql) { return rows(equipment_db(), sql); }
    Rows inventory() { return rows(in(services::state().folders.gInventoryDataPath, "GTOLV.MDB"), "SELECT aItem, AssocItem FROM gAssoc ORDER BY aItem"); }
    Rows links(const LinkTable& t)
    {
        return rows(in(services::state().folders.gMaintenanceDataPath, t.file),
            std::string("SELECT ") + t.item + ", " + t.kind + " FROM " + t.table + " ORDER BY " + t.item + ", " + t.kind);
    }
    // The password store's references, decoded.
    Rows passwords()
    {
        Rows result;
        for (const auto& row : rows(in(services::state().folders.gPasswordDataPath, "GPWDFSC.MDB"), "SELECT PNUM, PDF2 FROM PDF ORDER BY PNUM")) {
            const auto bar = row.find('|');
            result.push_back(row.substr(0, bar) + "|" + standins::decode_reference(vb::UCase(vb::Trim(row.substr(bar + 1)))));
        }
        return result;
    }
    static std::string in(const std::string& folder, const char* file) { return vb::join_stored_path(folder, file); }

    struct Outcome {
        bool stayedOpen = false;
        bool focusOnNewId = false;
    };

    // RENAME, the new identifier typed, what another copy does meanwhile,
    // OK; the window is closed afterwards when the rename left it open.
    Outcome rename(const std::string& typed, const std::function<void()>& meanwhile = {})
    {
        Outcome outcome;
        driver.on_modal("frmRename", [&](forms::Form& form) {
            auto& w = static_cast<frmRename&>(form);
            w.Text2.set_text(typed, forms::FireEvents::Yes);
            if (meanwhile)
                meanwhile();
            w.Command1.user_click();
            if (!forms::is_loaded<frmRename>() || !w.visible())
                return;
            outcome.stayedOpen = true;
            outcome.focusOnNewId = w.active_control() == &w.Text2;
            w.Command25.user_click();
        });
        f.Command59.fire_click();
        return outcome;
    }

    // Presses OK again in the window a refused or failed rename left open.
    void retry_in_open_window()
    {
        driver.on_modal("frmRename", [](forms::Form& form) {
            auto& w = static_cast<frmRename&>(form);
            w.Text2.set_text(" pump'2 ", forms::FireEvents::Yes);
            w.Command1.user_click();
        });
        f.Command59.fire_click();
    }

    Rows identifiers() { return own("SELECT e_ID, ParentItem FROM Equip ORDER BY e_ID"); }
};

TEST_F(ItemRenameTest, TheItemAndWhatRefersToItTakeTheNewIdentifier)
{
    const auto outcome = rename(" pump'2 ");
    EXPECT_FALSE(outcome.stayedOpen);
    EXPECT_EQ(identifiers(), (Rows { "PUMP-10|", "PUMP`2|", "VALVE-9|PUMP`2" }));
    EXPECT_EQ(own("SELECT e_Desc FROM Equip WHERE e_ID = 'PUMP`2'"), Rows { "MAIN PUMP" });
    EXPECT_EQ(own("SELECT eID FROM eAttach ORDER BY eID"), (Rows { "PUMP-10", "PUMP`2" }));
    EXPECT_EQ(own("SELECT eID FROM TemplateValue ORDER BY eID"), (Rows { "PUMP-10", "PUMP`2" }));

    EXPECT_EQ(log_lines(), std::vector<std::string> { "Renamed item: PUMP-1 to PUMP`2" }); // as stored
    ASSERT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_EQ(driver.last_box().text, "Item successfully renamed.");
    EXPECT_EQ(driver.last_box().icon, forms::vbInformation);
    EXPECT_FALSE(forms::is_loaded<frmRename>());

    // The item is shown under its new identifier, and offered as a parent.
    EXPECT_EQ(f.List1.text(), "PUMP`2: MAIN PUMP");
    EXPECT_EQ(f.Text1.text(), "PUMP`2");
    bool offered = false;
    for (int i = 0; i < f.Combo17.list_count(); ++i)
        offered = offered || f.Combo17.list(i) == "PUMP`2 : MAIN PUMP";
    EXPECT_TRUE(offered);
}

// The renamed item leaves its place in the listing for the one its new
// identifier gives it, among what another copy changed meanwhile, as a
// whole rebuild would list them; it stays selected. Only the changed rows
// are read.
TEST_F(ItemRenameTest, TheListingTakesTheRenamedItemInAtItsNewPlace)
{
    test_support::CountedStatements statements;
    rename("ZULU-1", [this] {
        execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES ('AAA-1', 'ELSEWHERE', 'GENERAL')");
    });
    EXPECT_EQ(entries(), (std::vector<std::string> {
                             "AAA-1: ELSEWHERE", "PUMP-10: SPARE PUMP", "VALVE-9: VALVE", "ZULU-1: MAIN PUMP" }));
    EXPECT_EQ(f.List1.text(), "ZULU-1: MAIN PUMP");
    EXPECT_EQ(f.Text1.text(), "ZULU-1");
    EXPECT_EQ(f.Label12.caption(), "4");
    EXPECT_EQ(statements.reading("Equip", true), 0);
}

TEST_F(ItemRenameTest, SiblingFilesChangeOnlyTheItemsEquipmentRows)
{
    siblings();
    rename(" pump'2 ");
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_EQ(inventory(), (Rows { "BOLT|PUMP`2", "NUT|PUMP-10" }));
    for (const auto& t : kLinkTables)
        EXPECT_EQ(links(t), (Rows { "PUMP-1|BUILDING", "PUMP-10|EQUIPMENT", "PUMP`2|EQUIPMENT" })) << t.table;
    // Stored references are decoded upper-cased and trimmed; both of the
    // item's rows get the encoded new identifier.
    EXPECT_EQ(passwords(), (Rows { "1|PUMP`2", "2|PUMP-10", "3|PUMP`2" }));
}

TEST_F(ItemRenameTest, RefusedIdentifiersChangeNothing)
{
    siblings();
    struct Case {
        const char* typed;
        const char* title; // "" for no box
        const char* text;
    };
    const std::vector<Case> cases {
        { "   ", "", "" },
        { "pump-1", "Duplicate Detected", "Cannot rename the item. The new equipment ID already exists!" },
        { " Pump-10", "Duplicate Detected", "Cannot rename the item. The new equipment ID already exists!" },
        { "NEW:1", "Invalid Character", "Equipment ID field cannot contain a COLON (:) character." },
    };
    for (const auto& c : cases) {
        driver.clear_boxes();
        const auto outcome = rename(c.typed);
        EXPECT_TRUE(outcome.stayedOpen) << c.typed;
        EXPECT_TRUE(outcome.focusOnNewId) << c.typed;
        if (*c.title) {
            ASSERT_EQ(box_titles(), std::vector<std::string> { c.title }) << c.typed;
            EXPECT_EQ(driver.last_box().text, c.text);
            EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
        } else {
            EXPECT_TRUE(driver.boxes().empty()) << c.typed;
        }
    }
    EXPECT_EQ(identifiers(), (Rows { "PUMP-1|", "PUMP-10|", "VALVE-9|PUMP-1" }));
    EXPECT_EQ(inventory(), (Rows { "BOLT|PUMP-1", "NUT|PUMP-10" }));
    EXPECT_TRUE(log_lines().empty());
}

// REN tells an item another copy changed from one it deleted: the changed
// one is shown as it is now and the window stays for OK again; the deleted
// one is let go of everywhere with one box, the window with it.
TEST_F(ItemRenameTest, RenameOfAnItemAnotherCopyChangedOrDeleted)
{
    execute("UPDATE Equip SET e_Desc = 'BIG PUMP' WHERE e_ID = 'PUMP-1'");
    const auto changed = rename("PUMP-2");
    EXPECT_TRUE(changed.stayedOpen);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Changed by Another User" });
    EXPECT_EQ(f.Text2.text(), "BIG PUMP");
    EXPECT_EQ(identifiers(), (Rows { "PUMP-1|", "PUMP-10|", "VALVE-9|PUMP-1" }));
    driver.clear_boxes();
    rename("PUMP-2");
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_EQ(identifiers(), (Rows { "PUMP-10|", "PUMP-2|", "VALVE-9|PUMP-2" }));

    select("PUMP-10");
    execute("DELETE FROM Equip WHERE e_ID = 'PUMP-10'");
    driver.clear_boxes();
    const auto gone = rename("PUMP-3");
    EXPECT_FALSE(gone.stayedOpen);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "ID Not Found" });
    EXPECT_EQ(driver.last_box().text, "Equipment ID PUMP-10 does not exist.");
    EXPECT_EQ(identifiers(), (Rows { "PUMP-2|", "VALVE-9|PUMP-2" }));
    EXPECT_EQ(entries(), (std::vector<std::string> { "PUMP-2: BIG PUMP", "VALVE-9: VALVE" }));
    EXPECT_FALSE(f.Picture9.visible());
}

// A new identifier that the item, or an item above it, names as its parent
// (an item removed earlier) would make the item its own parent or
// ancestor: refused in the rename's transaction, as the save refuses such a
// parent, with nothing written and the window left for another identifier.
// An item elsewhere naming the new identifier becomes its child: no loop.
TEST_F(ItemRenameTest, ARenameThatWouldMakeTheItemItsOwnAncestorIsRefused)
{
    siblings();
    insert({ { "e_ID", "ROOT-1" }, { "e_Cat", "GENERAL" }, { "ParentItem", "" } });
    insert({ { "e_ID", "MID-1" }, { "e_Cat", "GENERAL" }, { "ParentItem", "ROOT-1" } });
    insert({ { "e_ID", "SPARE-1" }, { "e_Cat", "GENERAL" }, { "ParentItem", "SPARE" } });
    const std::string outcome = " Nothing was renamed. Type another equipment ID and rename again.";
    const auto reload = [&] {
        select("PUMP-10");
        select("PUMP-1");
        driver.clear_boxes();
    };
    const auto refused = [&](const Outcome& o, const std::string& text) {
        EXPECT_TRUE(o.stayedOpen);
        EXPECT_TRUE(o.focusOnNewId);
        ASSERT_EQ(box_titles(), std::vector<std::string> { "Invalid Relationship" });
        EXPECT_EQ(driver.last_box().text, text);
        EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
    };

    execute("UPDATE Equip SET ParentItem = 'EQ-013' WHERE e_ID = 'PUMP-1'");
    reload();
    refused(rename(" eq-013"),
        "PUMP-1 names EQ-013 as its parent item, so renamed to EQ-013 it would be its own parent." + outcome);
    EXPECT_EQ(identifiers(),
        (Rows { "MID-1|ROOT-1", "PUMP-1|EQ-013", "PUMP-10|", "ROOT-1|", "SPARE-1|SPARE", "VALVE-9|PUMP-1" }));

    // Another copy makes the top of the chain name GHOST while the window is
    // open.
    execute("UPDATE Equip SET ParentItem = 'MID-1' WHERE e_ID = 'PUMP-1'");
    reload();
    refused(rename("ghost", [&] { execute("UPDATE Equip SET ParentItem = 'GHOST' WHERE e_ID = 'ROOT-1'"); }),
        "The item ROOT-1 above PUMP-1 in the hierarchy names GHOST as its parent item, so renamed to GHOST the item "
        "would be its own ancestor."
            + outcome);
    const Rows before { "MID-1|ROOT-1", "PUMP-1|MID-1", "PUMP-10|", "ROOT-1|GHOST", "SPARE-1|SPARE", "VALVE-9|PUMP-1" };
    EXPECT_EQ(identifiers(), before);
    EXPECT_EQ(inventory(), (Rows { "BOLT|PUMP-1", "NUT|PUMP-10" }));
    EXPECT_TRUE(log_lines().empty());

    // The next identifier is taken as usual.
    driver.clear_boxes();
    rename("SPARE");
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_EQ(identifiers(),
        (Rows { "MID-1|ROOT-1", "PUMP-10|", "ROOT-1|GHOST", "SPARE|MID-1", "SPARE-1|SPARE", "VALVE-9|SPARE" }));
    EXPECT_EQ(inventory(), (Rows { "BOLT|SPARE", "NUT|PUMP-10" }));
}

TEST_F(ItemRenameTest, TheWindowOpensOnTheShownItemAndRefusesBarAndColonKeys)
{
    f.Text1.set_text("  PUMP-1  ", forms::FireEvents::No);
    std::string current;
    std::string typed;
    driver.on_modal("frmRename", [&](forms::Form& form) {
        auto& w = static_cast<frmRename&>(form);
        current = w.Text1.text();
        w.Text2.set_focus();
        w.type_text("A|B:C");
        typed = w.Text2.text();
        w.press_key(forms::vbKeyEscape);
    });
    f.Command59.fire_click();
    EXPECT_EQ(current, "PUMP-1");
    EXPECT_EQ(typed, "ABC");
    EXPECT_FALSE(forms::is_loaded<frmRename>());
    EXPECT_EQ(identifiers(), (Rows { "PUMP-1|", "PUMP-10|", "VALVE-9|PUMP-1" }));
}

TEST_F(ItemRenameTest, RenameNeedsAShownItem)
{
    driver.on_modal("frmRename", [](forms::Form& form) { form.unload(); });
    f.Picture9.set_visible(false);
    f.Command59.fire_click();
    EXPECT_TRUE(driver.modal_windows_shown().empty());
}

// The item's own rows take the new identifier at once. A sibling's file
// that cannot be changed now keeps its rows for a later run, which renames
// them; the other files' rows follow at once. The user is told with the
// rename's report instead of its Success box, and goes on with the item
// under its new identifier.
TEST_F(ItemRenameTest, ASiblingFileThatCannotBeChangedNowFollowsAtALaterRun)
{
    siblings();
    auto held = std::make_unique<test_support::HeldForWriting>(
        vb::resolve_path(in(services::state().folders.gInventoryDataPath, "GTOLV.MDB")));
    ASSERT_TRUE(held->held());

    const auto outcome = rename(" pump'2 ");
    EXPECT_FALSE(outcome.stayedOpen);
    ASSERT_EQ(box_titles(), std::vector<std::string> { "KD327 : Update Failed" });
    EXPECT_EQ(driver.last_box().text.rfind("Error renaming item or associated objects.\r\n(", 0), 0u)
        << driver.last_box().text;
    // The rename's line is written at its commit, before the siblings' rows
    // fail after it.
    EXPECT_EQ(log_lines(), (std::vector<std::string> { "Renamed item: PUMP-1 to PUMP`2", "ERROR: KD327 : Update Failed" }));
    EXPECT_EQ(identifiers(), (Rows { "PUMP-10|", "PUMP`2|", "VALVE-9|PUMP`2" }));
    EXPECT_EQ(own("SELECT eID FROM eAttach ORDER BY eID"), (Rows { "PUMP-10", "PUMP`2" }));
    EXPECT_EQ(inventory(), (Rows { "BOLT|PUMP-1", "NUT|PUMP-10" }));
    for (const auto& t : kLinkTables)
        EXPECT_EQ(links(t), (Rows { "PUMP-1|BUILDING", "PUMP-10|EQUIPMENT", "PUMP`2|EQUIPMENT" })) << t.table;
    EXPECT_EQ(passwords(), (Rows { "1|PUMP`2", "2|PUMP-10", "3|PUMP`2" }));
    EXPECT_EQ(f.List1.text(), "PUMP`2: MAIN PUMP");

    // With the file free, a later run (the next start, or the next change's
    // own) renames its rows.
    held.reset();
    services::DrainOutbox();
    EXPECT_EQ(inventory(), (Rows { "BOLT|PUMP`2", "NUT|PUMP-10" }));
}

TEST_F(ItemRenameTest, OnlyAMissingOptionalMaintenanceTableIsSkipped)
{
    siblings();
    const std::string tasks = services::state().folders.gMaintenanceDataPath;
    for (const char* table : { "Ind_Audit", "oMultiItem", "rMultiItem" })
        sibling_execute(tasks, "gTasks.mdb", std::string("DROP TABLE ") + table);
    rename("PUMP-2");
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_EQ(links(kLinkTables[0]), (Rows { "PUMP-1|BUILDING", "PUMP-10|EQUIPMENT", "PUMP-2|EQUIPMENT" }));

    // A table that is there but cannot be changed is a failure like any other.
    {
        auto db = dao::OpenDatabase(in(tasks, "gTasks.mdb"));
        auto table = db.CreateTableDef("Ind_Audit");
        table.Fields().Append(table.CreateField("miRoutItem", dao::dbText, 50)); // no kind column
        db.TableDefs().Append(table);
        db.Close();
    }
    driver.clear_boxes();
    rename("PUMP-3");
    EXPECT_EQ(box_titles(), std::vector<std::string> { "KD327 : Update Failed" });
    EXPECT_EQ(identifiers(), (Rows { "PUMP-10|", "PUMP-3|", "VALVE-9|PUMP-3" }));
    EXPECT_EQ(inventory(), (Rows { "BOLT|PUMP-3", "NUT|PUMP-10" })) << "the file before the failing one is renamed";
    EXPECT_EQ(links(kLinkTables[0]), (Rows { "PUMP-1|BUILDING", "PUMP-10|EQUIPMENT", "PUMP-2|EQUIPMENT" }))
        << "the failing file is left whole";
}

TEST_F(ItemRenameTest, BypassedConfirmationStillLogsTheRename)
{
    services::state().keys.gBypassConfirm = true;
    rename("PUMP-2");
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Renamed item: PUMP-1 to PUMP-2" });
    EXPECT_EQ(f.List1.text(), "PUMP-2: MAIN PUMP");
}

TEST_F(ItemRenameTest, AnItemWithoutDescriptionIsShownAgain)
{
    insert({ { "e_ID", "BARE" }, { "e_Cat", "GENERAL" } });
    listing::RefreshListing();
    select("BARE");
    driver.clear_boxes();
    rename("bare-2");
    EXPECT_EQ(f.List1.text(), "BARE-2:");
    EXPECT_EQ(f.Text1.text(), "BARE-2");
}

TEST_F(ItemRenameTest, InTheTreeTheRenamedItemsNodeIsChosen)
{
    // A tree has been built: the listing's refresh after the rename builds
    // it again, with the renamed item's node.
    f.cboSortType.clear();
    f.cboSortType.add_item("BY BUILDING");
    f.cboSortType.set_text("BY BUILDING", forms::FireEvents::No);
    f.TV1.set_visible(true);
    std::vector<std::string> clicked;
    f.TV1.on_node_click = [&](forms::Node& node) { clicked.push_back(node.text()); };

    rename("pump'2");
    EXPECT_EQ(clicked, std::vector<std::string> { "PUMP`2: MAIN PUMP" });
    ASSERT_NE(f.TV1.selected_item(), nullptr);
    EXPECT_EQ(f.TV1.selected_item()->text(), "PUMP`2: MAIN PUMP");
    // The rebuilt tree's groups are collapsed: its group is opened and the
    // tree scrolled to it.
    EXPECT_TRUE(f.TV1.selected_item()->visible());
    EXPECT_EQ(f.TV1.node_to_show(), f.TV1.selected_item());
    // The node click decides what is shown again; until then the pane is hidden.
    EXPECT_FALSE(f.Picture9.visible());
    EXPECT_FALSE(f.Command12.enabled());
}

TEST_F(ItemRenameTest, TheWindowBorrowsTheMainWindowsPicturesAndMovesItsTitleForLargeFonts)
{
    f.picFade.set_picture(forms::Picture("band.png", 400, 12));
    f.Picture1.set_picture(forms::Picture("logo.png", 85, 62));
    for (const int twipsPerPixel : { 15, 12 }) {
        forms::screen().override_twips_per_pixel(twipsPerPixel);
        auto& w = forms::instance<frmRename>();
        EXPECT_EQ(w.picFade.picture(), f.picFade.picture());
        EXPECT_EQ(w.Picture1.picture(), f.Picture1.picture());
        EXPECT_EQ(w.Picture2.left(), twipsPerPixel == 12 ? 4300 : 3840);
        EXPECT_EQ(w.Picture2.top(), twipsPerPixel == 12 ? 360 : 330);
        w.unload();
        forms::release_unloaded();
    }
}

}
}
