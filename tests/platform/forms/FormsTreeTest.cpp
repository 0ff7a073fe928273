#include "support/ErrorOf.h"
#include "SampleWindow.h"

#include "platform/forms/LongWork.h"
#include "platform/forms/ScriptedDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace sample;
using forms::ScopedScriptedDriver;
using forms::tvwChild;

namespace {

struct FormsTreeTest : ::testing::Test {
    ScopedScriptedDriver driver;
    frmSample& form = forms::instance<frmSample>();
    forms::TreeView& tree = form.TV1;

    // Two groups with items, built the way a grouped listing builds them.
    void build()
    {
        tree.add("xPLANT 2", "PLANT 2", "BUILDING");
        tree.add("xPLANT 2", tvwChild, "PUMP-07: FEED PUMP (PUMP-07)", "PUMP-07: FEED PUMP", "CHILD");
        tree.add("xOFFICE", "OFFICE", "BUILDING");
        tree.add("xPLANT 2", tvwChild, "VALVE-1: INLET (VALVE-1)", "VALVE-1: INLET", "CHILD");
        tree.add("VALVE-1: INLET (VALVE-1)", tvwChild, "SEAL-9 (SEAL-9)", "SEAL-9", "CHILD");
    }

    std::vector<std::string> texts(const std::vector<forms::Node*>& nodes)
    {
        std::vector<std::string> result;
        for (auto* n : nodes)
            result.push_back(n->text());
        return result;
    }

};

}

TEST_F(FormsTreeTest, IndexCountsFromOneInAddOrder)
{
    build();
    EXPECT_EQ(tree.count(), 5);
    EXPECT_EQ(tree.node(1).text(), "PLANT 2");
    EXPECT_EQ(tree.node(3).text(), "OFFICE");
    EXPECT_EQ(tree.node("SEAL-9 (SEAL-9)").index(), 5);
    EXPECT_EQ(texts(tree.roots()), (std::vector<std::string> { "PLANT 2", "OFFICE" }));

    forms::Node& plant = tree.node("xPLANT 2");
    EXPECT_EQ(plant.children(), 2);
    EXPECT_EQ(plant.child()->text(), "PUMP-07: FEED PUMP");
    EXPECT_EQ(plant.child()->next()->text(), "VALVE-1: INLET");
    EXPECT_EQ(plant.child()->next()->next(), nullptr);
    EXPECT_EQ(plant.next()->text(), "OFFICE");
    EXPECT_EQ(tree.node("SEAL-9 (SEAL-9)").root(), &plant);
    EXPECT_EQ(tree.node("SEAL-9 (SEAL-9)").image(), "CHILD");
}

TEST_F(FormsTreeTest, KeysAreUniqueAndLookedUpExactly)
{
    build();
    struct Case {
        const char* name;
        std::function<void()> statement;
        long error;
    };
    const std::vector<Case> cases = {
        { "duplicate key at the top", [&] { tree.add("xOFFICE", "OFFICE 2"); }, forms::kKeyNotUnique },
        { "duplicate key as a child", [&] { tree.add("xOFFICE", tvwChild, "PUMP-07: FEED PUMP (PUMP-07)", "again"); }, forms::kKeyNotUnique },
        { "missing relative", [&] { tree.add("xNOWHERE", tvwChild, "k", "t"); }, forms::kElementNotFound },
        { "missing key", [&] { (void)tree.node("xoffice"); }, forms::kElementNotFound },
        { "index 0", [&] { (void)tree.node(0); }, forms::kIndexOutOfBounds },
        { "index past the end", [&] { (void)tree.node(6); }, forms::kIndexOutOfBounds },
        { "empty keys may repeat", [&] { tree.add("", "A"); tree.add("", "B"); }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int before = tree.count();
        long error = error_of(c.statement);
        EXPECT_EQ(error, c.error);
        if (error != 0) {
            EXPECT_EQ(tree.count(), before); // a refused node leaves the tree as it was
        }
    }
}

TEST_F(FormsTreeTest, FullPathJoinsTheTextsFromTheRoot)
{
    build();
    EXPECT_EQ(tree.node("SEAL-9 (SEAL-9)").full_path(), "PLANT 2\\VALVE-1: INLET\\SEAL-9");
    EXPECT_EQ(tree.node("xOFFICE").full_path(), "OFFICE");
    tree.set_path_separator(" > ");
    EXPECT_EQ(tree.node("SEAL-9 (SEAL-9)").full_path(), "PLANT 2 > VALVE-1: INLET > SEAL-9");
    tree.node("xPLANT 2").set_text("PLANT 2 (3)"); // a group's count joins its text, its key stays
    EXPECT_EQ(tree.node("xPLANT 2").child()->full_path(), "PLANT 2 (3) > PUMP-07: FEED PUMP");
}

TEST_F(FormsTreeTest, RelationshipsPlaceNodesAmongTheirSiblings)
{
    build();
    tree.add("xOFFICE", forms::tvwPrevious, "xLAB", "LAB");
    tree.add("xLAB", forms::tvwFirst, "xA", "A");
    tree.add("PUMP-07: FEED PUMP (PUMP-07)", forms::tvwNext, "MID", "MID");
    EXPECT_EQ(texts(tree.roots()), (std::vector<std::string> { "A", "PLANT 2", "LAB", "OFFICE" }));
    EXPECT_EQ(texts(tree.node("xPLANT 2").child_nodes()), (std::vector<std::string> { "PUMP-07: FEED PUMP", "MID", "VALVE-1: INLET" }));
    EXPECT_EQ(tree.node("MID").index(), 8);
}

TEST_F(FormsTreeTest, RemovingANodeTakesItsChildrenAndRenumbers)
{
    build();
    tree.set_selected_item(&tree.node("SEAL-9 (SEAL-9)"));
    tree.node("SEAL-9 (SEAL-9)").ensure_visible();
    tree.remove(tree.node("VALVE-1: INLET (VALVE-1)"));
    EXPECT_EQ(tree.count(), 3);
    EXPECT_EQ(tree.selected_item(), nullptr);
    EXPECT_EQ(tree.node_to_show(), nullptr);
    EXPECT_EQ(tree.find("SEAL-9 (SEAL-9)"), nullptr);
    EXPECT_EQ(tree.node(3).text(), "OFFICE");
    EXPECT_EQ(tree.node(3).index(), 3);
    tree.add("xPLANT 2", tvwChild, "SEAL-9 (SEAL-9)", "SEAL-9"); // the key is free again
    tree.node(3).ensure_visible();
    tree.clear();
    EXPECT_EQ(tree.count(), 0);
    EXPECT_EQ(tree.node_to_show(), nullptr);
}

// Several nodes in one pass: a root, a branch and a node inside that branch;
// the siblings left close up and the indexes follow the add order.
TEST_F(FormsTreeTest, RemovingSeveralNodesAtOnceTakesEachBranchOnce)
{
    build();
    tree.add("xPLANT 2", tvwChild, "GAUGE-3 (GAUGE-3)", "GAUGE-3");
    tree.set_selected_item(&tree.node("SEAL-9 (SEAL-9)"));
    tree.remove({ &tree.node("SEAL-9 (SEAL-9)"), &tree.node("xOFFICE"), &tree.node("VALVE-1: INLET (VALVE-1)") });
    EXPECT_EQ(texts(tree.roots()), (std::vector<std::string> { "PLANT 2" }));
    EXPECT_EQ(texts(tree.node("xPLANT 2").child_nodes()), (std::vector<std::string> { "PUMP-07: FEED PUMP", "GAUGE-3" }));
    EXPECT_EQ(tree.node("GAUGE-3 (GAUGE-3)").previous()->text(), "PUMP-07: FEED PUMP");
    EXPECT_EQ(tree.node("GAUGE-3 (GAUGE-3)").index(), 3);
    EXPECT_EQ(tree.count(), 3);
    EXPECT_EQ(tree.selected_item(), nullptr);
    EXPECT_EQ(tree.find("SEAL-9 (SEAL-9)"), nullptr);
    EXPECT_EQ(tree.node("xPLANT 2").next(), nullptr);
}

// A tree that holds one item under each of several roots (as a complete
// hierarchy does) finds the item's nodes by their tag. A node leaves its tag
// when it takes another one and when it goes, also inside a branch that
// goes; the numbers of the nodes that stay follow the add order.
TEST_F(FormsTreeTest, TaggedNodesAreFoundByTheirTagUntilTheyGo)
{
    const auto tagged_texts = [&](const std::string& tag) {
        std::vector<std::string> found = texts(tree.tagged(tag));
        std::sort(found.begin(), found.end());
        return found;
    };
    const auto add = [&](const std::string& parent, const std::string& key, const std::string& tag) {
        forms::Node& node = parent.empty() ? tree.add(key, key) : tree.add(parent, tvwChild, key, key);
        node.set_tag(tag);
    };
    add("", "1:A", "A");
    add("1:A", "1:B", "B");
    add("1:B", "1:C", "C");
    add("", "2:B", "B");
    add("2:B", "2:C", "C");
    add("", "3:C", "C");
    add("", "4:D", "");
    EXPECT_EQ(tagged_texts("C"), (std::vector<std::string> { "1:C", "2:C", "3:C" }));
    EXPECT_EQ(tagged_texts("B"), (std::vector<std::string> { "1:B", "2:B" }));
    EXPECT_TRUE(tree.tagged("c").empty()) << "tags compare exactly";
    EXPECT_TRUE(tree.tagged("").empty()) << "an untagged node has no tag to be found by";

    tree.node("3:C").set_tag("D");
    EXPECT_EQ(tagged_texts("C"), (std::vector<std::string> { "1:C", "2:C" }));
    EXPECT_EQ(tagged_texts("D"), std::vector<std::string> { "3:C" });

    // B's nodes go, each with the C below it; then the A that is left.
    tree.remove(tree.tagged("B"));
    EXPECT_TRUE(tree.tagged("B").empty());
    EXPECT_TRUE(tree.tagged("C").empty()) << "the nodes inside the branches that went";
    tree.remove(tree.node("1:A"));
    EXPECT_TRUE(tree.tagged("A").empty());
    EXPECT_EQ(tree.count(), 2);
    EXPECT_EQ(texts({ &tree.node(1), &tree.node(2) }), (std::vector<std::string> { "3:C", "4:D" }));
    EXPECT_EQ(tree.node("4:D").index(), 2);
    add("3:C", "1:B", "B"); // its key free again, numbered after the rest
    EXPECT_EQ(tree.node("1:B").index(), 3);
    EXPECT_EQ(tagged_texts("B"), std::vector<std::string> { "1:B" });

    tree.clear();
    EXPECT_TRUE(tree.tagged("B").empty());
    EXPECT_TRUE(tree.tagged("D").empty());
}

TEST_F(FormsTreeTest, EnsureVisibleExpandsAncestorsAndArrowsWalkTheVisibleNodes)
{
    build();
    form.show();
    EventLog log;
    log.watch(form);
    tree.node("SEAL-9 (SEAL-9)").ensure_visible();
    EXPECT_TRUE(tree.node("xPLANT 2").expanded());
    EXPECT_TRUE(tree.node("VALVE-1: INLET (VALVE-1)").expanded());
    EXPECT_TRUE(log.lines.empty()); // expanding by code runs no Expand
    EXPECT_EQ(texts(tree.visible_nodes()),
        (std::vector<std::string> { "PLANT 2", "PUMP-07: FEED PUMP", "VALVE-1: INLET", "SEAL-9", "OFFICE" }));
    // The view is asked to scroll to it, until the node goes.
    EXPECT_EQ(tree.node_to_show(), &tree.node("SEAL-9 (SEAL-9)"));
    EXPECT_EQ(tree.selected_item(), nullptr) << "nothing is selected by it";

    tree.set_focus();
    log.clear();
    form.press_key(forms::vbKeyDown); // nothing selected: the first node
    form.press_key(forms::vbKeyDown);
    EXPECT_EQ(tree.selected_item()->text(), "PUMP-07: FEED PUMP");
    form.press_key(forms::vbKeyLeft); // a leaf: up to its parent
    EXPECT_EQ(tree.selected_item()->text(), "PLANT 2");
    form.press_key(forms::vbKeyLeft); // an expanded parent collapses
    EXPECT_EQ(log.lines, (std::vector<std::string> { "TV1.NodeClick", "TV1.NodeClick", "TV1.NodeClick", "TV1.Collapse" }));
    EXPECT_EQ(tree.visible_nodes().size(), 2u);
}

namespace {

// A chain ten thousand levels deep, as a long parent chain gives one: the
// full path, the walks and the removal need no recursion, and siblings are
// found without a search.
TEST_F(FormsTreeTest, DeepChainsAndLongSiblingListsStayFlat)
{
    forms::Node* node = &tree.add("n0", "0");
    for (int i = 1; i < 10000; ++i) {
        node = &tree.add(*node, tvwChild, "n" + std::to_string(i), std::to_string(i));
        node->parent()->set_expanded(true);
    }
    tree.set_path_separator("/");
    const std::string path = node->full_path();
    EXPECT_TRUE(path.starts_with("0/1/2/"));
    EXPECT_TRUE(path.ends_with("/9998/9999"));
    EXPECT_EQ(tree.visible_nodes().size(), 10000u);
    tree.remove(tree.node(1));
    EXPECT_EQ(tree.count(), 0);

    forms::Node& parent = tree.add("p", "P");
    for (int i = 0; i < 5; ++i)
        tree.add(parent, tvwChild, "c" + std::to_string(i), "C" + std::to_string(i));
    tree.add(tree.node("c2"), forms::tvwNext, "after2", "AFTER 2");
    tree.add(tree.node("c0"), forms::tvwFirst, "first", "FIRST");
    tree.remove(tree.node("c3"));
    std::vector<std::string> order;
    for (forms::Node* n = parent.child(); n; n = n->next())
        order.push_back(n->text());
    EXPECT_EQ(order, (std::vector<std::string> { "FIRST", "C0", "C1", "C2", "AFTER 2", "C4" }));
    EXPECT_EQ(tree.node("c4").previous()->text(), "AFTER 2");
    EXPECT_EQ(tree.node("first").previous(), nullptr);
}

}

namespace {

// A chain of nodes each under the one before, all collapsed.
forms::Node& chain(forms::TreeView& tree, int length)
{
    forms::Node* link = &tree.add("L0", "LINK 0");
    for (int i = 1; i < length; ++i)
        link = &tree.add(*link, tvwChild, "L" + std::to_string(i), "LINK " + std::to_string(i));
    return tree.node("L0");
}

// Runs long work as the program does, with the user's Stop pressed after
// so many steps.
struct StopAfter {
    explicit StopAfter(long steps)
    {
        forms::set_long_work_runner([this, steps](const forms::LongWork& work) {
            doing = work.doing;
            struct Steps : forms::WorkSteps {
                long left;
                long done = 0;
                bool step_done() override { return ++done < left; }
            } counted;
            counted.left = steps;
            work.run(counted);
            counted_text = work.count_text(counted.done);
        });
    }
    ~StopAfter() { forms::set_long_work_runner(nullptr); }
    std::string doing;
    std::string counted_text;
};

}

// The keypad's * expands the node and every node below it, a chain
// thousands deep among them, with an Expand for each node it opens; the
// rows it shows are then all there to walk. Stopped, it keeps what it
// expanded so far.
TEST_F(FormsTreeTest, TheKeypadStarExpandsEverythingBelowWithoutRecursionAndStopsWhenAsked)
{
    constexpr int kDepth = 10000;
    forms::Node& top = chain(tree, kDepth);
    tree.add("AFTER", "AFTER THE CHAIN");
    form.show();
    tree.set_focus();
    tree.set_selected_item(&top);
    int expands = 0;
    tree.on_expand = [&](forms::Node&) { ++expands; };
    form.press_key(forms::vbKeyMultiply);
    EXPECT_EQ(expands, kDepth - 1); // the last link has nothing to open
    EXPECT_EQ(tree.visible_nodes().size(), static_cast<std::size_t>(kDepth + 1));
    EXPECT_EQ(tree.selected_item(), &top);
    form.press_key(forms::vbKeyEnd);
    EXPECT_EQ(tree.selected_item()->text(), "AFTER THE CHAIN");
    form.press_key(forms::vbKeyUp);
    EXPECT_EQ(tree.selected_item()->text(), "LINK 9999");

    form.press_key(forms::vbKeyHome);
    for (int i = 1; i <= kDepth; ++i)
        tree.node(i).set_expanded(false);
    expands = 0;
    StopAfter stop(100);
    form.press_key(forms::vbKeyMultiply);
    EXPECT_EQ(expands, 100);
    EXPECT_TRUE(tree.node("L99").expanded());
    EXPECT_FALSE(tree.node("L100").expanded());
    EXPECT_EQ(stop.doing, "Processing... please wait.");
    EXPECT_EQ(stop.counted_text, "Nodes expanded: 100");
}

// The character the keypad's + - * make is not one to jump to; the same
// character typed on the main keys is, as any other.
TEST_F(FormsTreeTest, TheKeypadsOperatorsAreCommandsNotCharactersToJumpTo)
{
    forms::Node& group = tree.add("G", "GROUP");
    tree.add(group, tvwChild, "C", "CHILD");
    tree.add("PLUS", "+ PLUS");
    tree.add("STAR", "* STAR");
    form.show();
    tree.set_focus();
    tree.set_selected_item(&group);
    EventLog log;
    log.watch(form);
    form.press_key(forms::vbKeyAdd);
    form.press_key(forms::vbKeySubtract);
    form.press_key(forms::vbKeyMultiply);
    EXPECT_EQ(tree.selected_item(), &group);
    EXPECT_EQ(log.lines, (std::vector<std::string> { "TV1.Expand", "TV1.Collapse", "TV1.Expand" }));
    form.type_text("*");
    EXPECT_EQ(tree.selected_item()->key(), "STAR");
    form.type_text("+");
    EXPECT_EQ(tree.selected_item()->key(), "PLUS");
}

// Page Down and Page Up move by the rows the tree shows less one, and a
// larger font shows fewer rows; a typed character goes round to the top.
TEST_F(FormsTreeTest, PagesFollowTheHeightAndTheFontAndTypedCharactersGoRound)
{
    for (int i = 0; i < 60; ++i)
        tree.add("N" + std::to_string(i), (i % 2 ? "ODD " : "EVEN ") + std::to_string(i));
    form.show();
    tree.set_focus();
    form.press_key(forms::vbKeyHome);
    const int page = tree.rows_per_page() - 1;
    ASSERT_GT(page, 1);
    form.press_key(forms::vbKeyPageDown);
    EXPECT_EQ(tree.selected_item()->key(), "N" + std::to_string(page));
    form.press_key(forms::vbKeyPageUp);
    EXPECT_EQ(tree.selected_item()->key(), "N0");
    form.press_key(forms::vbKeyPageUp);
    EXPECT_EQ(tree.selected_item()->key(), "N0");

    tree.set_font_size(tree.font().size * 2);
    EXPECT_LT(tree.rows_per_page(), page + 1);
    EXPECT_GE(tree.rows_per_page(), 1);

    form.press_key(forms::vbKeyEnd);
    EXPECT_EQ(tree.selected_item()->key(), "N59");
    form.type_text("e");
    EXPECT_EQ(tree.selected_item()->key(), "N0");
    form.type_text("o");
    EXPECT_EQ(tree.selected_item()->key(), "N1");
    form.type_text("O");
    EXPECT_EQ(tree.selected_item()->key(), "N3");
    form.type_text("x");
    EXPECT_EQ(tree.selected_item()->key(), "N3");
}

// A collapse above the selected node, by code or by the node's arrow, moves
// the selection to the node collapsed, with the events of a click on it;
// any other collapse leaves the selection where it is.
TEST_F(FormsTreeTest, ACollapseAboveTheSelectionMovesItToTheNodeCollapsed)
{
    struct Case {
        const char* name;
        const char* collapsed; // the key of the node collapsed
        bool by_arrow; // the user's click on its arrow, else code
        const char* selected_after;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        { "parent, by code", "VALVE-1: INLET (VALVE-1)", false, "VALVE-1: INLET (VALVE-1)", { "TV1.NodeClick" } },
        { "grandparent, by code", "xPLANT 2", false, "xPLANT 2", { "TV1.NodeClick" } },
        { "parent, by its arrow", "VALVE-1: INLET (VALVE-1)", true, "VALVE-1: INLET (VALVE-1)",
            { "TV1.NodeClick", "TV1.Collapse" } },
        { "grandparent, by its arrow", "xPLANT 2", true, "xPLANT 2", { "TV1.NodeClick", "TV1.Collapse" } },
        { "the selected node itself", "SEAL-9 (SEAL-9)", true, "SEAL-9 (SEAL-9)", { "TV1.Collapse" } },
        { "a node beside it, by code", "PUMP-07: FEED PUMP (PUMP-07)", false, "SEAL-9 (SEAL-9)", {} },
        { "another group, by its arrow", "xOFFICE", true, "SEAL-9 (SEAL-9)", { "TV1.Collapse" } },
    };
    build();
    tree.add("xOFFICE", tvwChild, "DESK-1 (DESK-1)", "DESK-1", "CHILD");
    tree.add("SEAL-9 (SEAL-9)", tvwChild, "RING-2 (RING-2)", "RING-2", "CHILD");
    form.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 1; i <= tree.count(); ++i)
            tree.node(i).set_expanded(true);
        tree.set_selected_item(&tree.node("SEAL-9 (SEAL-9)"));
        EventLog log;
        log.watch(form);
        forms::Node& collapsed = tree.node(c.collapsed);
        if (c.by_arrow)
            tree.user_toggle(collapsed);
        else
            collapsed.set_expanded(false);
        EXPECT_FALSE(collapsed.expanded());
        ASSERT_NE(tree.selected_item(), nullptr);
        EXPECT_EQ(tree.selected_item()->key(), c.selected_after);
        EXPECT_TRUE(tree.selected_item()->visible());
        EXPECT_EQ(log.lines, c.events);
    }
}

// A typed character goes to the next row that begins with it in either
// case, accented letters too, as the code page's character a key makes.
TEST_F(FormsTreeTest, TypedAccentedLettersGoToRowsBeginningWithThemInEitherCase)
{
    for (const char* text : { "über", "eagle", "Ünal", "Écru", "zeta", "étude", "Œuvre", "ÿes" })
        tree.add(text, text);
    form.show();
    tree.set_focus();
    form.press_key(forms::vbKeyHome);
    struct Step {
        const char* typed;
        const char* selected;
    };
    const Step steps[] = {
        { "ü", "Ünal" }, { "Ü", "über" }, { "Ü", "Ünal" }, { "é", "Écru" }, { "É", "étude" }, { "e", "eagle" },
        { "œ", "Œuvre" }, { "Ÿ", "ÿes" }, { "ñ", "ÿes" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        form.type_text(step.typed);
        ASSERT_NE(tree.selected_item(), nullptr);
        EXPECT_EQ(tree.selected_item()->text(), step.selected);
    }
}

namespace {

// The first letter of a text, folded as a reader would fold it, for the
// reference search below.
std::string folded_first(const std::string& text)
{
    static const std::vector<std::pair<std::string, std::string>> pairs = { { "Ü", "ü" }, { "É", "é" },
        { "Ö", "ö" } };
    for (const auto& [upper, lower] : pairs)
        if (text.starts_with(upper) || text.starts_with(lower))
            return lower;
    return text.empty() ? "" : std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(text[0]))));
}

}

// The typed character's search passes over whole subtrees that hold no row
// beginning with it; on trees built, renamed, pruned and opened at random
// it still finds what a walk through every shown row finds.
TEST_F(FormsTreeTest, TypedCharactersFindWhatAWalkThroughEveryShownRowFinds)
{
    const std::vector<std::string> starts = { "a", "B", "c", "ü", "É", "Ö", "7", "#" };
    const std::vector<std::string> typed = { "a", "b", "C", "Ü", "é", "ö", "7", "#", "q" };
    std::mt19937 random(65);
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    form.show();
    tree.set_focus();
    int checked = 0;
    for (int round = 0; round < 12; ++round) {
        tree.clear();
        std::vector<forms::Node*> made;
        for (int i = 0; i < 120; ++i) {
            const std::string text = starts[pick(starts.size())] + " " + std::to_string(i);
            if (made.empty() || pick(5) == 0)
                made.push_back(&tree.add("k" + std::to_string(i), text));
            else
                made.push_back(&tree.add(*made[pick(made.size())], tvwChild, "k" + std::to_string(i), text));
        }
        // New texts and removals leave the letters below out of date.
        for (int i = 0; i < 15; ++i)
            tree.node(1 + static_cast<int>(pick(static_cast<std::size_t>(tree.count()))))
                .set_text(starts[pick(starts.size())] + " renamed");
        for (int i = 0; i < 4 && tree.count() > 10; ++i)
            tree.remove(tree.node(1 + static_cast<int>(pick(static_cast<std::size_t>(tree.count())))));
        for (int i = 1; i <= tree.count(); ++i)
            tree.node(i).set_expanded(pick(3) != 0);
        const std::vector<forms::Node*> rows = tree.visible_nodes();
        for (std::size_t at = 0; at < rows.size(); at += 3) {
            for (const std::string& character : typed) {
                tree.set_selected_item(rows[at]);
                const forms::Node* wanted = rows[at];
                for (std::size_t step = 1; step <= rows.size(); ++step) {
                    const forms::Node* row = rows[(at + step) % rows.size()];
                    if (folded_first(row->text()) == folded_first(character)) {
                        wanted = row;
                        break;
                    }
                }
                form.type_text(character);
                ASSERT_EQ(tree.selected_item(), wanted)
                    << "round " << round << ", from '" << rows[at]->text() << "', typed " << character;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}
