#include "HierarchyFixture.h"

#include "listing/hierarchy/HierarchyCommands.h"
#include "listing/hierarchy/HierarchyOutline.h"
#include "listing/hierarchy/HierarchyTree.h"
#include "platform/forms/Observer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace listing {
namespace {

using testing::HierarchyTest;

constexpr const char* kTooLarge
    = "The hierarchy is too large to be copied to your clipboard.\r\n\r\nPlease print it instead.";

// The length of the outline of a chain's head: n lines, the one at depth d
// indented 3d blanks (at most 3 * levels), all but the last with a count of
// one child.
std::uint64_t chain_outline_size(const std::string& prefix, int n, int levels = std::numeric_limits<int>::max())
{
    std::uint64_t size = 0;
    for (int d = 0; d < n; ++d) {
        const std::string text = prefix + std::to_string(d + 1) + ": " + (d + 1 < n ? " (1)" : "");
        size += 3 * static_cast<std::uint64_t>(std::min(d, levels)) + (d + 1 < n ? 4 : 3) + text.size() + 2;
    }
    return size;
}

constexpr int kPrinted = static_cast<int>(kPrintedLevels);

// The outline as the printout draws it: each line's indentation (its
// leading blanks but the one a leaf's " - " starts with) cut to
// kPrintedLevels levels.
std::string printed_form(const std::string& outline)
{
    std::string printed;
    for (std::size_t from = 0; from < outline.size();) {
        const std::size_t end = outline.find("\r\n", from) + 2;
        const std::size_t leading = outline.find_first_not_of(' ', from) - from;
        const std::size_t blanks = leading - leading % 3;
        printed.append(std::min<std::size_t>(blanks, 3 * kPrintedLevels), ' ');
        printed.append(outline, from + blanks, end - from - blanks);
        from = end;
    }
    return printed;
}

// The pieces the printout takes the window's outline in.
std::vector<std::string> written_pieces()
{
    std::vector<std::string> pieces;
    hierarchy_buffer().gRelationshipText.write([&](std::string_view piece) { pieces.emplace_back(piece); });
    return pieces;
}

std::string joined(const std::vector<std::string>& pieces)
{
    std::string whole;
    for (const std::string& piece : pieces)
        whole += piece;
    return whole;
}

// A chain's lines are indented three blanks a level; in the complete
// hierarchy every item of it starts a tree at the margin. The clipboard and
// the printout take the same bytes.
TEST_F(HierarchyTest, AChainIsCopiedAndPrintedIndentedThreeBlanksALevel)
{
    chain("L", 4);
    LoadHierarchyItems();
    const std::string head = "[+] L1:  (1)\r\n   [+] L2:  (1)\r\n      [+] L3:  (1)\r\n          - L4: \r\n";
    struct Case {
        const char* name;
        std::function<void()> build;
        std::string outline;
    };
    const Case cases[] = {
        { "the head's tree", [&] { choose("L1:"); }, head },
        { "the tail's tree", [&] { choose("L4:"); }, " - L4: \r\n" },
        { "the complete hierarchy", [&] { w().Command4.fire_click(); },
            head + "[+] L2:  (1)\r\n   [+] L3:  (1)\r\n       - L4: \r\n[+] L3:  (1)\r\n    - L4: \r\n - L4: \r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.build();
        driver.clear_boxes();
        w().Command31.fire_click();
        EXPECT_EQ(driver.clipboard_text(), c.outline);
        EXPECT_EQ(hierarchy_buffer().gRelationshipText.size(), c.outline.size());
        EXPECT_EQ(joined(written_pieces()), c.outline);
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.boxes()[0].title, "Copy Complete");
    }
}

// The outline kept for the printout is made from the tree as it is written:
// what the window holds for it is the same for a chain 10 deep as for one
// 1,000 deep, whose outline is a megabyte and a half of indentation, and the
// printout takes the deep one in pieces no larger than 64 KB.
TEST_F(HierarchyTest, TheOutlineHeldDoesNotGrowWithTheDepthOfItsLines)
{
    chain("S", 10);
    chain("D", 1000);
    LoadHierarchyItems();
    struct Held {
        std::uint64_t size;
        std::size_t bytes;
    };
    std::vector<Held> held;
    for (const char* head : { "S1:", "D1:" }) {
        choose(head);
        w().Command31.fire_click();
        held.push_back({ hierarchy_buffer().gRelationshipText.size(), hierarchy_buffer().gRelationshipText.bytes_held() });
    }
    EXPECT_EQ(held[0].size, chain_outline_size("S", 10));
    EXPECT_EQ(held[1].size, chain_outline_size("D", 1000, kPrinted));
    EXPECT_EQ(driver.clipboard_text().size(), chain_outline_size("D", 1000));
    EXPECT_GT(driver.clipboard_text().size(), 1'500'000u);
    EXPECT_EQ(held[0].bytes, held[1].bytes);
    EXPECT_EQ(held[1].bytes, 0u) << "the outline's bytes are not held";

    const std::vector<std::string> pieces = written_pieces();
    std::size_t largest = 0;
    for (const std::string& piece : pieces)
        largest = std::max(largest, piece.size());
    EXPECT_LE(largest, std::size_t { 65536 + 128 });
    EXPECT_GT(pieces.size(), 1u);
    EXPECT_TRUE(joined(pieces) == printed_form(driver.clipboard_text()));
}

// The printout indents a line by no more than kPrintedLevels levels, and
// the clipboard takes every level: a chain 40 deep, the lines at the edge
// of the limit and past it.
TEST_F(HierarchyTest, ThePrintedOutlineIndentsAtMostItsLevelsAndTheCopyEvery)
{
    chain("L", 40);
    LoadHierarchyItems();
    choose("L1:");
    w().Command31.fire_click();
    const std::string copied = driver.clipboard_text();
    const std::string printed = joined(written_pieces());
    EXPECT_EQ(printed.size(), hierarchy_buffer().gRelationshipText.size());
    struct Case {
        int depth;
        std::size_t printed_blanks;
    };
    const Case cases[] = { { 0, 0 }, { 1, 3 }, { kPrinted - 1, 3 * (kPrintedLevels - 1) },
        { kPrinted, 3 * kPrintedLevels }, { kPrinted + 1, 3 * kPrintedLevels }, { 39, 3 * kPrintedLevels } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const std::string text = "L" + std::to_string(c.depth + 1) + ": ";
        const std::size_t in_copy = copied.find(text);
        const std::size_t in_print = printed.find(text);
        ASSERT_NE(in_copy, std::string::npos);
        ASSERT_NE(in_print, std::string::npos);
        const std::size_t line_in_copy = copied.rfind('\n', in_copy) + 1;
        const std::size_t line_in_print = printed.rfind('\n', in_print) + 1;
        const std::size_t marker = c.depth < 39 ? 4 : 3;
        EXPECT_EQ(in_copy - line_in_copy, 3 * static_cast<std::size_t>(c.depth) + marker);
        EXPECT_EQ(in_print - line_in_print, c.printed_blanks + marker);
    }
}

// An outline longer than the clipboard takes is not put on it: the copy
// says so and the clipboard keeps what it held; the print prints it all the
// same, without a word about the clipboard.
TEST_F(HierarchyTest, AnOutlineTooLargeForTheClipboardIsRefusedWithAWordAndStillPrinted)
{
    chain("L", 6800);
    LoadHierarchyItems();
    choose("L1:");
    const std::uint64_t size = chain_outline_size("L", 6800);
    ASSERT_GT(size, kClipboardLimit);
    driver.set_clipboard_text("kept");
    w().Command31.fire_click();
    EXPECT_EQ(driver.clipboard_text(), "kept");
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "Limit Exceeded");
    EXPECT_EQ(driver.boxes()[0].text, kTooLarge);
    EXPECT_EQ(driver.boxes()[0].icon, forms::vbInformation);

    driver.clear_boxes();
    w().show();
    w().Command20.fire_click();
    EXPECT_EQ(driver.clipboard_text(), "kept");
    EXPECT_TRUE(driver.boxes().empty());
    ASSERT_EQ(printer.printouts.size(), 1u);
    EXPECT_TRUE(printer.printouts[0].windowShown);
    EXPECT_EQ(printer.printouts[0].relationshipSize, chain_outline_size("L", 6800, kPrinted));
}

// Each long step of the window, stopped from its notice, leaves the window
// usable with nothing lost: the tree shown, the busy sign gone, the
// clipboard and the stored expand state as they were; the step runs whole
// when asked again.
TEST_F(HierarchyTest, EachLongStepStopsAndLeavesTheWindowUsable)
{
    wide_root();
    index_parents();
    listing_on("ROOT:");
    const int complete = 2 * kChildren + 1;
    const auto complete_hierarchy = [&] {
        LoadHierarchyItems();
        w().Command4.fire_click();
    };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> step;
        const char* counted;
        std::function<void()> stopped;
        std::function<void()> whole;
    };
    const Case cases[] = {
        { "opening", [] {}, [] { LoadHierarchyItems(); }, "Items read: ",
            [&] {
                EXPECT_EQ(w().Combo1.text(), "");
                EXPECT_EQ(w().TV1.count(), 0);
            },
            [&] {
                EXPECT_EQ(w().Combo1.text(), "ROOT:");
                EXPECT_EQ(w().TV1.count(), kChildren + 1);
            } },
        { "a build", [] { LoadHierarchyItems(); }, [&] { choose("ROOT:"); }, "Items placed: ",
            [&] {
                // Stopped while ROOT's children were still being read: the
                // tree holds the one node placed, with no count.
                EXPECT_EQ(w().TV1.count(), 1);
                EXPECT_EQ(w().TV1.node(1).text(), "ROOT: ");
            },
            [&] { EXPECT_EQ(w().TV1.count(), kChildren + 1); } },
        { "expand all", complete_hierarchy, [&] { w().Command1.fire_click(); },
            "Items expanded: ",
            [&] {
                EXPECT_TRUE(w().TV1.node(1).expanded());
                EXPECT_FALSE(w().TV1.node(complete).expanded());
                EXPECT_EQ(stored_expansion(), "");
            },
            [&] {
                EXPECT_TRUE(w().TV1.node(complete).expanded());
                EXPECT_EQ(stored_expansion(), "1");
            } },
        { "copy", complete_hierarchy, [&] { w().Command31.fire_click(); },
            "Lines listed: ", [&] { EXPECT_EQ(driver.clipboard_text(), "kept"); },
            [&] { EXPECT_EQ(driver.clipboard_text().rfind(" - C0001: \r\n - C0002: \r\n", 0), 0u); } },
        { "print", [&] {
                complete_hierarchy();
                w().show();
            },
            [&] { w().Command20.fire_click(); }, "Lines listed: ",
            [&] {
                EXPECT_TRUE(printer.printouts.empty());
                EXPECT_EQ(driver.clipboard_text(), "kept");
            },
            [&] { EXPECT_EQ(printer.printouts.size(), 1u); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        driver.set_clipboard_text("kept");
        driver.clear_boxes();
        stop_when_the_notice_shows();
        c.step();
        driver.set_clock_step(0);
        EXPECT_EQ(count_when_stopped.rfind(c.counted, 0), 0u) << count_when_stopped;
        c.stopped();
        EXPECT_TRUE(w().TV1.visible() || w().TV1.count() == 0);
        EXPECT_FALSE(w().Label3.visible());
        EXPECT_FALSE(w().Picture4.visible());
        EXPECT_FALSE(forms::is_loaded<services::frmWorkProgress>());
        EXPECT_TRUE(driver.boxes().empty());
        c.step();
        c.whole();
        count_when_stopped.clear();
        printer.printouts.clear();
        w().unload();
    }
}

// The window says it is busy from the click on: its busy word is painted
// before the step's work (letting go of a large tree the build replaces, the
// measuring of a copy or a print) and ends with it, a print's before its
// preview shows. The shared notice comes only past a second.
TEST_F(HierarchyTest, EachStepPaintsItsBusyWordBeforeItsWork)
{
    family();
    LoadHierarchyItems();
    choose("A: TOP");
    w().Command4.fire_click();
    w().show();
    ASSERT_GT(w().TV1.count(), 1);

    // What the window drew, in order: its busy word painted, its tree let go.
    struct Drawn : forms::Observer {
        std::vector<std::string> events;
        void property_changed(forms::Control& control, forms::Property property) override
        {
            if (&control == &w().Label3 && property == forms::Property::Repaint && w().Label3.visible())
                events.push_back("painted");
            if (&control == &w().TV1 && property == forms::Property::Items && w().TV1.count() == 0)
                events.push_back("cleared");
        }
    } drawn;
    w().add_observer(drawn);
    bool busyWhilePrinting = false;
    bool endedBeforePreview = false;
    hierarchy_printing().PrintHierarchy = [&] {
        busyWhilePrinting = w().Label3.visible() && w().Picture4.visible();
        hierarchy_printing().PageWritten();
        endedBeforePreview = !w().Label3.visible() && !w().Picture4.visible();
    };

    const auto first = [&](const char* event) {
        return std::find(drawn.events.begin(), drawn.events.end(), event) - drawn.events.begin();
    };
    w().Command4.fire_click(); // the complete hierarchy again, over the one shown
    ASSERT_LT(first("cleared"), std::ssize(drawn.events));
    EXPECT_LT(first("painted"), first("cleared"));
    for (forms::CommandButton* step : { &w().Command31, &w().Command20 }) {
        drawn.events.clear();
        step->fire_click();
        EXPECT_LT(first("painted"), std::ssize(drawn.events)) << step->name();
    }
    EXPECT_TRUE(busyWhilePrinting);
    EXPECT_TRUE(endedBeforePreview);
    EXPECT_FALSE(w().Label3.visible());
    EXPECT_FALSE(w().Picture4.visible());
    w().remove_observer(drawn);
}

// A chain of 100,000 items, each the parent of the next: its tree is built,
// expanded, collapsed and measured for the clipboard without the call stack
// following its depth.
TEST_F(HierarchyTest, AChainAHundredThousandDeepIsBuiltExpandedAndMeasured)
{
    constexpr int kDepth = 100000;
    chain("C", kDepth);
    f.List1.clear();
    f.List1.add_item("C1:");
    f.List1.set_list_index(0, forms::FireEvents::No);
    LoadHierarchyItems();
    ASSERT_EQ(w().TV1.count(), kDepth);
    w().Command1.fire_click();
    EXPECT_TRUE(w().TV1.node(kDepth - 1).expanded());
    w().Command31.fire_click();
    EXPECT_EQ(hierarchy_buffer().gRelationshipText.size(), chain_outline_size("C", kDepth, kPrinted));
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text, kTooLarge);
    w().Command2.fire_click();
    EXPECT_FALSE(w().TV1.node(1).expanded());
}

}
}
