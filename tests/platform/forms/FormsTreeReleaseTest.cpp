#include "SampleWindow.h"

#include "platform/forms/FreedMemory.h"
#include "platform/forms/ScriptedDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace sample;
using forms::ScopedScriptedDriver;
using forms::tvwChild;

namespace {

// Records, as it is freed, on which thread and after which others.
struct Freed {
    struct Record {
        int id;
        std::thread::id thread;
    };
    std::mutex mutex;
    std::vector<Record> records;
};

struct Watched {
    Watched(Freed& freed, int id)
        : freed(&freed)
        , id(id)
    {
    }
    Watched(Watched&& other) noexcept
        : freed(std::exchange(other.freed, nullptr))
        , id(other.id)
    {
    }
    ~Watched()
    {
        if (!freed)
            return;
        std::lock_guard lock(freed->mutex);
        freed->records.push_back({ id, std::this_thread::get_id() });
    }
    Freed* freed;
    int id;
};

}

// What is handed over is freed apart from the caller's thread, in the order
// handed over, and waiting for it returns only once all of it is freed.
TEST(FormsFreedMemoryTest, DiscardedObjectsAreFreedApartInOrderAndCanBeWaitedFor)
{
    Freed freed;
    for (int id = 1; id <= 3; ++id) {
        std::vector<Watched> held;
        held.emplace_back(freed, id);
        forms::discard_apart(std::move(held), id == 3);
    }
    forms::wait_for_discarded();
    std::lock_guard lock(freed.mutex);
    ASSERT_EQ(freed.records.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(freed.records[i].id, i + 1);
        EXPECT_NE(freed.records[i].thread, std::this_thread::get_id());
    }
}

namespace {

// Groups of items, enough that the nodes are a large tree's.
constexpr int kGroups = 300;
constexpr int kPerGroup = 200;
constexpr long kNodes = kGroups * (kPerGroup + 1);

void fill(forms::TreeView& tree)
{
    for (int g = 0; g < kGroups; ++g) {
        forms::Node& group = tree.add("G" + std::to_string(g), "GROUP " + std::to_string(g) + " OF THE LARGE TREE");
        for (int i = 0; i < kPerGroup; ++i)
            tree.add(group, tvwChild, "G" + std::to_string(g) + "-" + std::to_string(i),
                "ITEM " + std::to_string(i) + " OF GROUP " + std::to_string(g));
    }
}

}

// A tree cleared, and the tree of a window that closed (whose object lives
// on until the handlers around the close have returned), hold nothing at
// once and are ready for new nodes under the same keys; every node they
// held is freed apart from the windows.
TEST(FormsTreeReleaseTest, ClearingOrClosingLetsGoOfEveryNodeAtOnce)
{
    struct Case {
        const char* how;
        std::function<void(frmSample&)> let_go;
    };
    const Case cases[] = {
        { "cleared", [](frmSample& w) { w.TV1.clear(); } },
        { "window closed", [](frmSample& w) { w.unload(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ScopedScriptedDriver driver;
        forms::wait_for_discarded();
        const long before = forms::Node::live();
        frmSample& window = forms::instance<frmSample>();
        forms::TreeView& tree = window.TV1;
        fill(tree);
        tree.node("G7-3").ensure_visible();
        tree.set_selected_item(&tree.node("G7-3"));
        ASSERT_EQ(forms::Node::live(), before + kNodes);

        c.let_go(window);
        EXPECT_EQ(tree.count(), 0);
        EXPECT_TRUE(tree.roots().empty());
        EXPECT_EQ(tree.find("G7-3"), nullptr);
        EXPECT_EQ(tree.selected_item(), nullptr);
        EXPECT_EQ(tree.node_to_show(), nullptr);
        EXPECT_TRUE(tree.visible_nodes().empty());
        forms::Node& again = tree.add("G7-3", "AGAIN");
        EXPECT_EQ(again.index(), 1);

        forms::wait_for_discarded();
        EXPECT_EQ(forms::Node::live(), before + 1) << "only the node added since";
    }
}
