// Two copies of the program on one site: the other copy deletes an item
// while one of this copy's windows holds it (the zoom window, the hierarchy,
// the attachments, the depreciation schedule, the links, the bulk print
// list, the card in EDIT). Each window meets the gone item as the listing
// does: one box, the item let go of everywhere, no window of it left open,
// no edit of it left to save or abort, nothing opened, printed, written or
// logged for it; then every other item shows and acts as any item does. A
// start from an alert whose item is gone leaves no card either.

#include "DeletedItemFixture.h"

#include "attachments/frmAttach.h"
#include "depreciation/frmDepreciation.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "mainwindow/layout/EditModeState.h"
#include "platform/forms/Windows.h"
#include "platform/xlsx/Excel.h"
#include "printing/frmBulkPrint.h"
#include "siblings/frmLinks.h"
#include "views/frmZoom.h"

#include <functional>
#include <string>
#include <vector>

namespace startup::testing {
namespace {

class GoneItemWindowsTest : public DeletedItemFixture {
protected:
    GoneItemWindowsTest() { xlsx::set_workbook_folder((root / "workbooks").string()); }
    ~GoneItemWindowsTest() override { xlsx::set_workbook_folder(""); }

    // The windows that hold an item while they are open.
    static std::vector<forms::Form*> item_windows()
    {
        std::vector<forms::Form*> windows;
        for (forms::Form* form : forms::loaded_forms())
            for (const char* name :
                { "frmZoom", "frmHierarchy", "frmAttach", "frmDepreciation", "frmLinks", "frmBulkPrint" })
                if (form->name() == name)
                    windows.push_back(form);
        return windows;
    }

    std::vector<std::string> item_windows_open() const
    {
        std::vector<std::string> open;
        for (const forms::Form* form : item_windows())
            if (form->visible())
                open.push_back(form->name());
        return open;
    }

    static void double_click_first(attachments::frmAttach& w)
    {
        ASSERT_FALSE(w.TV1.roots().empty());
        w.TV1.user_dbl_click_node(*w.TV1.roots().front());
    }

    static void close_item_windows()
    {
        for (forms::Form* form : item_windows())
            form->unload();
    }
};

// Each window that holds the item shown when another copy deletes it: the
// way the window meets the item gone, and what it says besides.
TEST_F(GoneItemWindowsTest, EveryWindowMeetsAnItemAnotherCopyDeletedAsTheListingDoes)
{
    add_item("A002", "PUMP TWO");
    add_item("A004", "MOTOR");
    struct Case {
        const char* way;
        const char* gone;
        std::function<void()> meet; // the other copy's delete, and how this copy meets it
        std::vector<std::string> said_after = {}; // what the run says after the one box
        std::size_t printed = 0; // sheets of other items printed meanwhile
        bool shown_goes = true;  // the card of the gone item goes
    };
    // The other copy deletes the item while a window of it is open, and the
    // user acts in that window: the window goes with its item.
    const auto in_window = [this](const char* window, const char* gone, std::function<void(forms::Form&)> act,
                               forms::CommandButton& opener) {
        return [this, window, gone, act, &opener] {
            driver.on_modal(window, [this, gone, act](forms::Form& form) {
                deleted_elsewhere(gone);
                act(form);
                EXPECT_FALSE(form.loaded()) << form.name() << " goes with its item";
                if (form.loaded())
                    form.unload();
            });
            opener.user_click();
        };
    };
    const auto in_zoom = [&](const char* gone, std::function<void(views::frmZoom&)> act) {
        return in_window(
            "frmZoom", gone, [act](forms::Form& form) { act(static_cast<views::frmZoom&>(form)); }, f().Command48);
    };
    const auto deleted_then = [this](const char* gone, std::function<void()> meet) {
        return [this, gone, meet] {
            deleted_elsewhere(gone);
            meet();
        };
    };
    const std::vector<Case> cases = {
        { "PRINT in the zoom window", "G01", in_zoom("G01", [](views::frmZoom& z) { z.Command20.user_click(); }) },
        { "TMPL in the zoom window", "G02", in_zoom("G02", [](views::frmZoom& z) { z.Command14.user_click(); }) },
        { "ATT in the zoom window", "G03", in_zoom("G03", [](views::frmZoom& z) { z.Command12.user_click(); }) },
        { "TREE", "G04", deleted_then("G04", [this] { f().Command47.user_click(); }) },
        { "View Relationships in the listing's menu", "G05", deleted_then("G05", [this] { f().vVR.fire_click(); }) },
        { "ATT", "G06", deleted_then("G06", [this] { f().Command12.user_click(); }) },
        { "DEPR", "G07", deleted_then("G07", [this] { f().Command64.user_click(); }) },
        { "XLS in the depreciation window", "G08",
            in_window(
                "frmDepreciation", "G08",
                [](forms::Form& w) { static_cast<depreciation::frmDepreciation&>(w).Command1.user_click(); },
                f().Command64) },
        { "a view of the links window", "G09",
            in_window(
                "frmLinks", "G09", [](forms::Form& w) { static_cast<siblings::frmLinks&>(w).Command2.user_click(); },
                f().Command22) },
        { "a link in the listing's menu", "G10", deleted_then("G10", [this] { f().vAI.fire_click(); }) },
        { "a double-click in the attachments window", "G12",
            in_window(
                "frmAttach", "G12", [](forms::Form& w) { double_click_first(static_cast<attachments::frmAttach&>(w)); },
                f().Command12) },
        { "a double-click in the attachments window of an item in EDIT", "G13",
            [this, in_window] {
                f().Command4.user_click(); // EDIT
                in_window(
                    "frmAttach", "G13",
                    [](forms::Form& w) { double_click_first(static_cast<attachments::frmAttach&>(w)); },
                    f().Command12)();
            } },
        { "SAVE of an EDIT", "G14",
            [this] {
                f().Command4.user_click(); // EDIT
                f().Text2.set_text("PUMP THREE", forms::FireEvents::Yes);
                deleted_elsewhere("G14");
                f().Command26.user_click(); // SAVE
            } },
        { "its ticked entry in the bulk print list", "G11",
            [this] {
                driver.on_modal("frmBulkPrint", [this](forms::Form& form) {
                    auto& w = static_cast<printing::frmBulkPrint&>(form);
                    for (int i = 0; i < w.List1.list_count(); ++i)
                        if (w.List1.list(i).starts_with("G11:") || w.List1.list(i).starts_with("A002:"))
                            w.List1.set_selected(i, true, forms::FireEvents::Yes);
                    const int count = w.List1.list_count();
                    deleted_elsewhere("G11");
                    w.Command10.user_click();
                    EXPECT_EQ(w.List1.list_count(), count - 1) << "the gone item leaves the bulk list";
                    EXPECT_EQ(w.Label2.caption(), std::to_string(count - 1));
                    w.press_key(forms::vbKeyEscape);
                });
                f().Command52.user_click();
            },
            { "Success: All selections have been printed." }, 1, false },
    };
    for (const Case& c : cases) {
        add_item(c.gone, "GONE");
        execute(equipment_db(), "INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES (?, ?, ?, ?)",
            { std::string(c.gone), "MANUAL", (root / "manual.txt").string(), "4" });
    }
    execute(equipment_db(), "UPDATE Equip SET e_Purchased = '01/15/2024', e_Purchase = '1000', e_DepPercent = '10%'");
    execute(equipment_db(), "INSERT INTO eTemplate (etName) VALUES ('PUMPS')");
    execute(equipment_db(), "INSERT INTO UTemplate (uTemplate, FieldNum, FieldTitle) VALUES ('PUMPS', '1', 'FLOW')");
    execute(equipment_db(), "UPDATE Equip SET eTemplate = 'PUMPS' WHERE e_ID = 'G02'");
    ASSERT_FALSE(start());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        click_entry(c.gone);
        ASSERT_EQ(f().Text1.text(), c.gone);
        const int count = f().List1.list_count();
        const std::size_t printed = driver.print_jobs().size();
        const std::size_t opened = driver.opened_documents().size();
        driver.clear_boxes();

        try {
            c.meet();
        } catch (const forms::ScriptError& error) {
            // A window the script did not expect opened for the gone item.
            ADD_FAILURE() << error.what();
            close_item_windows();
        }

        std::vector<std::string> said { "ID Not Found: Equipment ID " + std::string(c.gone) + " does not exist." };
        said.insert(said.end(), c.said_after.begin(), c.said_after.end());
        EXPECT_EQ(boxes_but_questions(), said);
        EXPECT_FALSE(listed(c.gone)) << "let go of in the listing";
        EXPECT_EQ(f().Label12.caption(), std::to_string(count - 1));
        EXPECT_EQ(error_lines(), std::vector<std::string> {});
        EXPECT_EQ(item_windows_open(), std::vector<std::string> {});
        EXPECT_EQ(driver.print_jobs().size(), printed + c.printed) << "nothing of the gone item is printed";
        EXPECT_EQ(driver.opened_documents().size(), opened) << "no file of the gone item is opened";
        EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "") << "no edit of the gone item is left";
        if (c.shown_goes) {
            expect_no_item_shown();
            EXPECT_FALSE(f().Command26.enabled()) << "SAVE";
            EXPECT_FALSE(f().Command25.enabled()) << "ABORT";
        }

        click_entry("A004");
        expect_shown_as_any_item("A004", "MOTOR");
        click_entry("A002");
        expect_shown_as_any_item("A002", "PUMP TWO");
    }
    EXPECT_FALSE(fs::exists(root / "workbooks") && !fs::is_empty(root / "workbooks"))
        << "no workbook of an item that is gone";
}

// A start from an alert whose item another copy deleted says so once and
// shows no card: no button acts on fields no item stands behind, and the
// next entry chosen shows its item as any item.
TEST_F(GoneItemWindowsTest, AStartFromAnAlertWhoseItemIsGoneLeavesNoCard)
{
    add_item("A002", "PUMP TWO");
    add_item("A004", "MOTOR");
    add_item("G01", "GONE");
    deleted_elsewhere("G01");
    ASSERT_FALSE(start(std::string("G01: GONE")));

    EXPECT_EQ(box_titles(), std::vector<std::string> { "Invalid Object" });
    EXPECT_EQ(f().List1.list_index(), -1);
    expect_no_item_to_act_on();

    click_entry("A004");
    expect_shown_as_any_item("A004", "MOTOR");
}

}
}
