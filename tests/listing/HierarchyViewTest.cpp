// The hierarchy window drawn by Qt, offscreen: what only the view shows
// (where its tree is scrolled) and what only the window system decides
// (whether a click reaches the window while the progress notice of its
// build is up).

#include "listing/hierarchy/ConnectHierarchy.h"
#include "listing/hierarchy/HierarchyTree.h"
#include "listing/hierarchy/frmHierarchy.h"

#include "items/EquipmentSite.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/Windows.h"
#include "platform/win/Registry.h"
#include "qtview/FormWindow.h"
#include "qtview/ModelCall.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"
#include "qtview/views/NodeModel.h"
#include "qtview/views/TreeControlView.h"
#include "services/windows/frmWorkProgress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <memory>
#include <string>

namespace listing {
namespace {

// A clock that moves on a fifth of a second at each reading, so that a
// build shows its progress notice after a few hundred nodes, on any machine.
class QuickClockDriver : public qtview::QtDriver {
public:
    double now() override { return m_now += 0.2 / 86400; }

private:
    double m_now = 45000;
};

class HierarchyViewTest : public keldor::testing::EquipmentSite {
protected:
    HierarchyViewTest()
    {
        qtview::offscreen_application();
        win::set_registry_file((root / "registry").string());
        m_driver = std::make_unique<QuickClockDriver>();
        ConnectHierarchy();
    }
    ~HierarchyViewTest() override
    {
        m_driver->drop_all_windows();
        forms::reset_windows();
        m_driver.reset();
        win::set_registry_file("");
        QApplication::processEvents();
    }

    static frmHierarchy& w() { return forms::instance<frmHierarchy>(); }

    static std::string numbered(const char* prefix, int number)
    {
        char id[16];
        std::snprintf(id, sizeof id, "%s%04d", prefix, number);
        return id;
    }

    // Items named prefix0001, prefix0002, ... under the parent `parent_prefix`
    // of the same number, or under `parent`, or at the top.
    void items(const char* prefix, int count, const std::string& parent = "", const char* parent_prefix = nullptr)
    {
        auto db = dao::OpenDatabase(equipment_db());
        dao::Transaction tx(db);
        for (int i = 1; i <= count; ++i)
            db.Execute("INSERT INTO Equip (e_ID, e_Cat, ParentItem) VALUES (?, 'GENERAL', ?)", dao::dbFailOnError,
                { numbered(prefix, i), parent_prefix ? numbered(parent_prefix, i) : parent });
        tx.commit();
        db.Close();
    }

    // The hierarchy window opened on the item of the main listing's entry.
    void open_on(const std::string& entry)
    {
        auto& f = mainwindow::main_window();
        f.List1.clear();
        f.List1.add_item(entry);
        f.List1.set_list_index(0, forms::FireEvents::No);
        LoadHierarchyItems();
    }

    qtview::TreeControlView& tree_view()
    {
        return *static_cast<qtview::TreeControlView*>(m_driver->window_of(w())->view_of(w().TV1));
    }

    // Whether the node's row lies wholly inside the tree's viewport.
    bool in_sight(const forms::Node* node)
    {
        QApplication::processEvents();
        QTreeView* tree = tree_view().tree_view();
        const QModelIndex row = tree_view().nodes()->index_of(node);
        return row.isValid() && tree->viewport()->rect().contains(tree->visualRect(row));
    }

    // Builds the complete hierarchy in the window shown modally, and closes
    // the window once the build's progress notice shows.
    void closed_during_complete_hierarchy(void (*close)(qtview::QtDriver&, frmHierarchy&));

    std::unique_ptr<QuickClockDriver> m_driver;
};

// Collapse all, and a new complete hierarchy, show the first root rather
// than leave the view where the long expanded tree was scrolled to.
TEST_F(HierarchyViewTest, CollapseAllAndANewTreeShowTheFirstRoot)
{
    items("R", 150);
    items("S", 150, "", "R"); // one under each
    open_on("R0001:");
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_driver->window_of(w())));
    w().Command4.fire_click();
    QTreeView* tree = tree_view().tree_view();
    const auto first = [&] { return w().TV1.roots().front(); };
    const auto last = [&] { return w().TV1.roots().back(); };
    ASSERT_EQ(w().TV1.roots().size(), 300u);

    w().Command1.fire_click();
    QApplication::processEvents();
    tree->scrollToBottom();
    ASSERT_FALSE(in_sight(first()));
    w().Command2.fire_click();
    EXPECT_TRUE(in_sight(first())) << "collapse all";
    EXPECT_FALSE(in_sight(last()));

    tree->scrollToBottom();
    ASSERT_TRUE(in_sight(last()));
    w().Command4.fire_click();
    EXPECT_TRUE(in_sight(first())) << "a new tree";
    EXPECT_FALSE(in_sight(last()));
}

// The user closes the hierarchy window: a click on CLOSE, delivered as the
// window system delivers it (a window blocked by a modal one does not get
// it), or the window system's request from the close box.
void click_close(qtview::QtDriver& driver, frmHierarchy& window)
{
    QWidget* close = driver.window_of(window)->view_of(window.Command25)->widget();
    QTest::mouseClick(close->window()->windowHandle(), Qt::LeftButton, {},
        close->mapTo(close->window(), close->rect().center()));
}

void use_close_box(qtview::QtDriver& driver, frmHierarchy& window)
{
    QCloseEvent request;
    QSpontaneKeyEvent::setSpontaneous(&request); // sendEvent would make it the program's own
    QApplication::instance()->notify(driver.window_of(window), &request);
}

void HierarchyViewTest::closed_during_complete_hierarchy(void (*close)(qtview::QtDriver&, frmHierarchy&))
{
    int placed = -1;
    int placed_at_close = -1;
    bool still_open = false;
    bool notice_shown = false;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!forms::is_loaded<services::frmWorkProgress>() || !forms::instance<services::frmWorkProgress>().visible())
            return;
        closer.stop();
        notice_shown = true;
        placed_at_close = w().TV1.count();
        close(*m_driver, w());
    });
    QTimer::singleShot(0, [&] {
        frmHierarchy& window = w();
        closer.start();
        qtview::model_call([&] { window.Command4.fire_click(); });
        closer.stop();
        placed = window.TV1.count();
        still_open = forms::is_loaded<frmHierarchy>();
        if (still_open)
            qtview::model_call([&] { window.unload(); });
    });
    w().show(forms::Modal::Yes);
    EXPECT_TRUE(notice_shown);
    EXPECT_FALSE(still_open);
    EXPECT_GT(placed_at_close, 0);
    EXPECT_LT(placed_at_close, 2501 + 2500);
    EXPECT_EQ(placed, 0) << "the closed window's tree is let go of, and the build placed no node after";
    EXPECT_FALSE(forms::is_loaded<services::frmWorkProgress>());
}

// While the complete hierarchy is built, past the second after which its
// progress notice shows, CLOSE and the close box reach the window: the
// build ends and the window closes. The window is shown modally, as the
// main window shows it.
TEST_F(HierarchyViewTest, ClosingDuringALongBuildEndsItAndClosesTheWindow)
{
    items("ROOT", 1);
    items("C", 2500, "ROOT0001");
    open_on("ROOT0001:");
    {
        SCOPED_TRACE("CLOSE");
        closed_during_complete_hierarchy(click_close);
    }
    open_on("ROOT0001:");
    {
        SCOPED_TRACE("close box");
        closed_during_complete_hierarchy(use_close_box);
    }
}

}
}
