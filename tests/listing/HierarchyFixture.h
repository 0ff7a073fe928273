#pragma once

#include "FakeHierarchyPrinter.h"
#include "TreeFixture.h"

#include "listing/hierarchy/ConnectHierarchy.h"
#include "listing/hierarchy/HierarchyTree.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "platform/dao/Database.h"
#include "platform/forms/Observer.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/TreeView.h"
#include "platform/forms/Windows.h"
#include "platform/win/Registry.h"
#include "services/windows/frmWorkProgress.h"
#include "support/StopAtNotice.h"

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace listing::testing {

// The hierarchy window's handlers over a temporary equipment database, the
// expand state in a registry file of the test's own, the printout faked.
class HierarchyTest : public TreeFixture {
protected:
    HierarchyTest()
    {
        win::set_registry_file((root / "registry").string());
        ConnectHierarchy();
    }
    ~HierarchyTest() override
    {
        if (forms::is_loaded<frmHierarchy>())
            w().unload();
        win::set_registry_file("");
    }

    static frmHierarchy& w() { return forms::instance<frmHierarchy>(); }

    FakeHierarchyPrinter printer;

    // An item with its parent, stored in the order of the calls.
    void item(const std::string& id, const std::string& parent, const std::string& desc = "")
    {
        add_item({ .id = id, .desc = desc.empty() ? vb::Variant::null() : vb::Variant(desc) });
        set_column(id, "ParentItem", parent);
    }

    // A (no parent); C and B under A, C stored first; D under B.
    void family()
    {
        item("A", "", "TOP");
        item("C", "A");
        item("B", "A", "MIDDLE");
        item("D", "B");
    }

    void choose(const std::string& entry) { w().Combo1.set_text(entry, forms::FireEvents::Yes); }

    // The family stored anew and listed, and the hierarchy window shown on
    // A: where each case of a table starts.
    void family_shown_on_top()
    {
        execute("DELETE FROM Equip");
        family();
        list_everything();
        f.show();
        LoadHierarchyItems();
        w().show();
        choose("A: TOP");
    }

    // The main listing holds only `entry`, chosen: the item the window opens on.
    void listing_on(const std::string& entry)
    {
        f.List1.clear();
        f.List1.add_item(entry);
        f.List1.set_list_index(0, forms::FireEvents::No);
    }

    std::vector<std::string> nodes() const
    {
        std::vector<std::string> result;
        for (int i = 1; i <= w().TV1.count(); ++i) {
            const forms::Node& node = w().TV1.node(i);
            int depth = 0;
            for (const forms::Node* p = node.parent(); p; p = p->parent())
                ++depth;
            result.push_back(std::string(2 * depth, ' ') + node.text() + (node.image() == "PARENT" ? " *" : ""));
        }
        return result;
    }

    // ROOT with so many children that a build of the complete hierarchy
    // (ROOT's tree, then every child a root of its own) goes through
    // several batches.
    static constexpr int kChildren = 2500;
    void wide_root()
    {
        auto db = dao::OpenDatabase(equipment_db());
        dao::Transaction tx(db);
        const char* insert = "INSERT INTO Equip (e_ID, e_Cat, ParentItem) VALUES (?, 'GENERAL', ?)";
        db.Execute(insert, dao::dbFailOnError, { "ROOT", "" });
        for (int i = 1; i <= kChildren; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "C%04d", i);
            db.Execute(insert, dao::dbFailOnError, { std::string(id), "ROOT" });
        }
        tx.commit();
        db.Close();
    }

    // The test's clock, moved by the tree it watches: each time the tree has
    // grown to a node count the test names, the clock moves on by the time
    // given for it, as it would while a build places its nodes. Watches for
    // as long as it lives.
    class ClockMovedByNodes : public forms::Observer {
    public:
        using Moves = std::function<double(int nodes)>; // seconds to move on at this count
        ClockMovedByNodes(forms::ScriptedDriver& driver, frmHierarchy& window, Moves moves)
            : m_driver(driver)
            , m_window(window)
            , m_moves(std::move(moves))
        {
            m_window.add_observer(*this);
        }
        ~ClockMovedByNodes() override { m_window.remove_observer(*this); }
        ClockMovedByNodes(const ClockMovedByNodes&) = delete;
        ClockMovedByNodes& operator=(const ClockMovedByNodes&) = delete;

        void property_changed(forms::Control& control, forms::Property property) override
        {
            if (&control != &m_window.TV1 || property != forms::Property::Items)
                return;
            const int nodes = m_window.TV1.count();
            if (nodes <= m_last)
                m_last = nodes; // let go of, or a text changed
            else if (const double seconds = m_moves(m_last = nodes); seconds > 0)
                m_driver.set_now(m_driver.now() + seconds / 86400);
        }

    private:
        forms::ScriptedDriver& m_driver;
        frmHierarchy& m_window;
        Moves m_moves;
        int m_last = 0;
    };

    // The clock moves on by `seconds` at every `nodes`-th node placed.
    ClockMovedByNodes clock_moving_every(int nodes, double seconds)
    {
        return ClockMovedByNodes(driver, w(), [=](int count) { return count % nodes == 0 ? seconds : 0; });
    }

    // Runs `action` at every DoEvents from now on.
    void at_every_do_events(std::function<void()> action)
    {
        driver.at_do_events([this, action] {
            action();
            at_every_do_events(action);
        });
    }

    static void set_stored_expansion(const std::string& value)
    {
        auto& request = win::registry();
        request.gRegKeyName = "MivoConsole";
        request.gRegValueName = "KD_HierExp";
        request.gRegValueText = value;
        win::SaveRegistrySetting();
    }

    std::string stored_expansion()
    {
        win::ReadRegistryValue("Software\\MivoConsole", "KD_HierExp");
        return vb::text_of(win::registry().gRegistryValue);
    }

    // Items named prefix1, prefix2, ... each the parent of the next, the
    // first under `top` (or at the top).
    void chain(const std::string& prefix, int length, const std::string& top = "")
    {
        auto db = dao::OpenDatabase(equipment_db());
        dao::Transaction tx(db);
        for (int i = 1; i <= length; ++i)
            db.Execute("INSERT INTO Equip (e_ID, e_Cat, ParentItem) VALUES (?, 'GENERAL', ?)", dao::dbFailOnError,
                { prefix + std::to_string(i), i == 1 ? top : prefix + std::to_string(i - 1) });
        tx.commit();
        db.Close();
        index_parents();
    }

    // As the start-up does: without the index each item's children are
    // looked for through every item.
    void index_parents()
    {
        if (!std::exchange(parent_indexed, true))
            execute("CREATE INDEX ixEquipParent ON Equip (ParentItem)");
    }
    bool parent_indexed = false;

    // The file as a copy that keeps no journal of changes leaves it: what
    // changed in Equip can no longer be told from the journal.
    void drop_items_journal()
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(equipment_db().c_str(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "DROP TRIGGER \"_keldor_changed_Equip_delete\"", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(other);
    }

    // Once the progress notice shows, its count is noted and Esc presses
    // its Stop button.
    void stop_when_the_notice_shows() { test_support::stop_when_the_notice_shows(driver, count_when_stopped); }
    std::string count_when_stopped;
};

}
