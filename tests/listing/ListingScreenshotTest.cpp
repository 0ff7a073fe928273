// Renders the main window in its tree view (partly expanded, and while the
// tree is rebuilt) and the hierarchy window with three levels, with Qt,
// offscreen, at 15 and at 12 twips per pixel, and saves the pictures for a
// person to look at.

#include "listing/ConnectListing.h"
#include "listing/ItemTree.h"
#include "listing/hierarchy/ConnectHierarchy.h"
#include "listing/hierarchy/HierarchyTree.h"
#include "listing/hierarchy/frmHierarchy.h"

#include "items/EquipmentSite.h"
#include "items/OpStates.h"
#include "platform/vb/GuardedBlock.h"
#include "listing/Filters.h"
#include "listing/RefreshListing.h"
#include "listing/TreeGroupTypes.h"
#include "mainwindow/layout/frmMain.h"

#include "mainwindow/layout/MainWindowEvents.h"
#include "platform/forms/Windows.h"
#include "platform/win/Registry.h"
#include "qtview/Convert.h"
#include "qtview/FormWindow.h"
#include "qtview/views/TreeControlView.h"
#include <QTreeView>

#include <gtest/gtest.h>

#include "support/ReadableText.h"
#include "support/WindowPictureTest.h"

#include <QApplication>
#include <QTest>

#include <optional>
#include <string>

namespace listing {
namespace {

class ListingScreenshotTest : public keldor::testing::EquipmentSite, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The program folder with the main window's and the hierarchy
        // window's pictures.
        keldor::testing::copy_pictures({ KELDOR_LAYOUT_PICTURES, KELDOR_HIERARCHY_PICTURES }, root / "program");
        win::set_registry_file((root / "registry").string());
        forms::reset_windows();
        m_windows.emplace((root / "program").string(), GetParam());
        mainwindow::ConnectMainWindow();
        ConnectListing();
        ConnectHierarchy();
    }
    void TearDown() override
    {
        m_windows.reset();
        win::set_registry_file("");
    }

    qtview::QtDriver& driver() { return m_windows->driver(); }

    QImage shoot(forms::Form& form, const std::string& name)
    {
        return m_windows->grab(form, name + "-" + std::to_string(GetParam()) + "tpp");
    }

    void set_column(const std::string& id, const std::string& column, const std::string& value)
    {
        execute("UPDATE Equip SET " + column + " = ? WHERE e_ID = ?", { value, id });
    }

    static void fill(forms::ComboBox& filter, const char* leading)
    {
        filter.clear();
        filter.add_item(leading);
        filter.set_text(leading, forms::FireEvents::No);
    }

    void list_everything(mainwindow::frmMain& main)
    {
        fill(main.Combo1, kAllCategories);
        fill(main.Combo20, kAllCompanies);
        fill(main.Combo21, kAllBuildings);
        fill(main.Combo22, kAllOperatingStates);
        RefreshListing();
    }

    void seed()
    {
        const char* items[][3] = { { "AHU-01", "AIR HANDLING UNIT, ROOF", "" },
            { "AHU-01-F1", "SUPPLY FAN", "AHU-01" }, { "AHU-01-F1-M", "FAN MOTOR 7.5 KW", "AHU-01-F1" },
            { "AHU-01-F2", "RETURN FAN", "AHU-01" }, { "BLR-02", "STEAM BOILER 2", "" },
            { "P-100", "CIRCULATION PUMP, CHILLED WATER", "" }, { "P-101", "CIRCULATION PUMP, HOT WATER", "" } };
        const char* buildings[] = { "MAIN PLANT", "MAIN PLANT", "MAIN PLANT", "MAIN PLANT", "BOILER HOUSE",
            "MAIN PLANT", "BOILER HOUSE" };
        int i = 0;
        for (auto& item : items) {
            add_item({ .id = item[0], .desc = item[1], .building = buildings[i++] });
            set_column(item[0], "ParentItem", item[2]);
        }
    }

    // The main window shown over the seeded items, every item listed, the
    // group types in their box as after start-up.
    mainwindow::frmMain& show_main_window_listing()
    {
        seed();
        mainwindow::frmMain& main = mainwindow::main_window();
        main.show();
        main.move(0, 0, 13875, 9315);
        tree_view_state() = TreeViewState {};
        main.cboSortType.clear();
        for (const TreeGroupType& type : TreeGroupTypes())
            main.cboSortType.add_item(type.text);
        main.cboSortType.set_text(kStartUpGroupType, forms::FireEvents::No);
        list_everything(main);
        return main;
    }

    std::optional<keldor::testing::OffscreenWindows> m_windows;
};

TEST_P(ListingScreenshotTest, MainTreeAndHierarchyWindow)
{
    mainwindow::frmMain& main = show_main_window_listing();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(driver().window_of(main)));
    main.Command53.fire_click();
    main.TV1.node("xMAIN PLANT").set_expanded(true);
    main.TV1.set_selected_item(main.TV1.find("P-100: CIRCULATION PUMP, CHILLED WATER (P-100)"));
    const QImage tree = shoot(main, "listing-tree");
    EXPECT_GT(keldor::testing::distinct_colours(tree, 3), 20);

    main.TV1.set_visible(false); // as while the tree is rebuilt
    const QImage rebuilding = shoot(main, "listing-tree-rebuilding");
    EXPECT_NE(tree, rebuilding);
    main.TV1.set_visible(true);

    main.List1.set_text("AHU-01: AIR HANDLING UNIT, ROOF", forms::FireEvents::No);
    LoadHierarchyItems();
    frmHierarchy& w = forms::instance<frmHierarchy>();
    w.Picture1.set_picture(main.Picture1.picture());
    w.Command1.fire_click();
    w.TV1.set_selected_item(&w.TV1.node(3));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(driver().window_of(w)));
    const QImage hierarchy = shoot(w, "hierarchy-window");
    EXPECT_GT(keldor::testing::distinct_colours(hierarchy, 3), 20);
    EXPECT_EQ(w.TV1.count(), 4);
}

// The tree panel lies over the listing. What the listing repaints while the
// tree is shown (here: its selection turning inactive and active again as
// the hierarchy window opens and closes) stays under the panel: the
// group-type box and the four buttons above the tree show on the screen as
// a fresh drawing of the window shows them.
TEST_P(ListingScreenshotTest, TreePanelHeaderStaysInFrontOfTheListing)
{
    mainwindow::frmMain& main = show_main_window_listing();
    qtview::FormWindow* window = driver().window_of(main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    main.List1.set_list_index(0, forms::FireEvents::Yes); // an item shown, as after start-up
    main.Command53.fire_click();
    keldor::testing::shown_picture(*window);

    LoadHierarchyItems();
    frmHierarchy& hierarchy = forms::instance<frmHierarchy>();
    hierarchy.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == driver().window_of(hierarchy); }));
    hierarchy.unload();
    window->activateWindow(); // as the window system does when the other window goes
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));

    const std::string scale = std::to_string(GetParam()) + "tpp";
    QWidget* panel = window->view_of(main.Picture39)->widget();
    const QRect header(panel->mapTo(window, QPoint(0, 0)), QSize(panel->width(), qtview::to_px_y(main.TV1.top())));
    const std::string picture = keldor::testing::picture_file("listing-tree-switch-" + scale);
    EXPECT_EQ(keldor::testing::pixels_painted_over(*window, header, picture), 0)
        << "the listing is drawn over the tree panel's header";
}

// "Increase Font Size" lays the window out again around a larger listing.
// The detail pane's content reaches under the pane's scroll bar; when it
// repaints, the scroll bar in front of it stays whole on the screen, as a
// fresh drawing of the window shows it, with no light strip over it.
TEST_P(ListingScreenshotTest, DetailScrollBarStaysWholeAfterAFontIncrease)
{
    mainwindow::frmMain& main = show_main_window_listing();
    qtview::FormWindow* window = driver().window_of(main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    main.List1.set_list_index(0, forms::FireEvents::Yes); // an item shown, its details with their scroll bar
    ASSERT_TRUE(main.VScroll1.visible());
    keldor::testing::shown_picture(*window);

    main.menFontInc.fire_click();
    keldor::testing::shown_picture(*window);
    // The pane's content repaints on its own, as it does when what it shows changes.
    window->view_of(main.Picture9)->widget()->update();
    const std::string scale = std::to_string(GetParam()) + "tpp";
    const QRect area = keldor::testing::place_in_window(driver(), main.VScroll1);
    const std::string picture = keldor::testing::picture_file("listing-font-larger-" + scale);
    EXPECT_EQ(keldor::testing::pixels_painted_over(*window, area, picture), 0)
        << "the detail pane is drawn over its scroll bar";
}

// Rows opened by the program ("Expand all nodes.") and rows opened by a
// click on a node's arrow stand equally far apart.
TEST_P(ListingScreenshotTest, TreeRowsOpenedByTheProgramOrByAClickStandEquallyApart)
{
    mainwindow::frmMain& main = show_main_window_listing();
    qtview::FormWindow* window = driver().window_of(main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    main.Command53.fire_click();
    auto* view = static_cast<qtview::TreeControlView*>(window->view_of(main.TV1));
    auto row_height = [&](const std::string& key) {
        keldor::testing::shown_picture(*window);
        return view->node_rect(main.TV1.find(key)).height();
    };
    const std::string item = "BLR-02: STEAM BOILER 2 (BLR-02)";
    main.Command55.fire_click();
    const int by_program = row_height(item);
    main.Command56.fire_click();
    QTreeView* tree = view->tree_view();
    const QRect group = view->node_rect(main.TV1.find("xBOILER HOUSE"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(group.left() - 10, group.center().y()));
    ASSERT_TRUE(main.TV1.find("xBOILER HOUSE")->expanded());
    EXPECT_GT(by_program, 0);
    EXPECT_EQ(row_height(item), by_program);
}

// A tree rebuilt while the tree view is shown (another group type, another
// filter) keeps the row height of the tree first built with T: its rows do
// not close up over their pictures.
TEST_P(ListingScreenshotTest, TreeRowsKeepTheirHeightWhenTheTreeIsRebuiltInTreeView)
{
    mainwindow::frmMain& main = show_main_window_listing();
    qtview::FormWindow* window = driver().window_of(main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* view = static_cast<qtview::TreeControlView*>(window->view_of(main.TV1));
    auto first_row_height = [&] {
        keldor::testing::shown_picture(*window);
        return view->node_rect(&main.TV1.node(1)).height();
    };
    main.Command53.fire_click();
    const int built_with_t = first_row_height();
    ASSERT_GE(built_with_t, 16) << "a row is as high as its picture";

    main.cboSortType.set_text(main.cboSortType.list(1), forms::FireEvents::No);
    main.cboSortType.fire_click();
    ASSERT_TRUE(main.TV1.visible());
    EXPECT_EQ(first_row_height(), built_with_t) << "after another group type";
    shoot(main, "listing-tree-regrouped");

    main.Command55.fire_click(); // every node opened: the rebuild opens them again

    execute("INSERT INTO Building (Building) VALUES ('BOILER HOUSE')"); // the filter offers what is stored
    main.Combo21.add_item("BOILER HOUSE");
    main.Combo21.set_text("BOILER HOUSE", forms::FireEvents::No);
    main.Combo21.fire_click();
    ASSERT_TRUE(main.TV1.visible());
    EXPECT_EQ(first_row_height(), built_with_t) << "after another filter";
    shoot(main, "listing-tree-filtered");
}

// A rebuild that fails keeps no class colour on the emptied status; one
// that left nothing listed (a start without the data file) shows the empty
// list box and the pane's "No item selected", not empty fields.
TEST_P(ListingScreenshotTest, FailedRebuildsShowNoStaleStatusColourAndNothingListedAsEmpty)
{
    mainwindow::frmMain& main = show_main_window_listing();
    qtview::FormWindow* window = driver().window_of(main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    main.List1.set_list_index(0, forms::FireEvents::Yes);
    items::gOpStates() = { "UP··1", "" };
    main.Combo3.clear();
    main.Combo3.add_item(" ");
    main.Combo3.add_item("UP");
    main.Combo3.set_text("UP", forms::FireEvents::No);
    items::ColorOpStatus(main.Combo3);
    const QColor working(0, 188, 0);
    const QRect status = keldor::testing::place_in_window(driver(), main.Combo3);
    ASSERT_GT(keldor::testing::pixels_near(keldor::testing::shown_picture(*window), status, working, 10), 100);

    vb::retry_state().gRetryLimit = 1;
    break_data_folder();
    keldor::testing::accept_next_box(); // the retrieval error
    RefreshListing();
    const QImage kept = keldor::testing::shown_picture(*window);
    kept.save(QString::fromStdString(keldor::testing::picture_file("listing-failed-kept-" + std::to_string(GetParam()) + "tpp")));
    EXPECT_EQ(keldor::testing::pixels_near(kept, status, working, 10), 0) << "the emptied status is still green";

    main.List1.clear(); // as at a start without the data file
    keldor::testing::accept_next_box(); // the retrieval error
    RefreshListing();
    const QImage empty = shoot(main, "listing-failed-empty");
    const QRect list = keldor::testing::place_in_window(driver(), main.List1);
    const QRect inside_list = list.intersected(keldor::testing::place_in_window(driver(), main.Picture3)).adjusted(4, 4, -4, -4);
    EXPECT_GT(keldor::testing::pixels_near(empty, inside_list, Qt::white, 0), inside_list.width() * inside_list.height() * 9 / 10)
        << "no list box";
    const QRect id_field = keldor::testing::place_in_window(driver(), main.Text1).adjusted(2, 2, -2, -2);
    EXPECT_LT(keldor::testing::pixels_near(empty, id_field, Qt::white, 0), id_field.width() * id_field.height() / 10)
        << "an empty field shows where \"No item selected\" should";
    items::gOpStates() = { "" };
}

INSTANTIATE_TEST_SUITE_P(Screens, ListingScreenshotTest, ::testing::Values(15, 12));

}
}
