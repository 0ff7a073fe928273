// The keys of every tree of the started program, on the forms model: the
// main window's grouped tree, the hierarchy window's tree and the
// attachments list, each with the program's handlers connected. Every key
// is pressed from every row, with the tree collapsed and with every node
// expanded by the window's own expand-all command (which marks the leaves
// expanded too), and what it did is compared with what the rows shown say
// it should do: the row selected, the nodes expanded and the events run.

#include "StartUpFixture.h"

#include "attachments/frmAttach.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace startup::testing {
namespace {

struct KeyCase {
    const char* name;
    int key_code; // 0: the character is typed
    char typed = 0;
};

const std::vector<KeyCase> kKeys = {
    { "Down", forms::vbKeyDown },
    { "Up", forms::vbKeyUp },
    { "Page Down", forms::vbKeyPageDown },
    { "Page Up", forms::vbKeyPageUp },
    { "Home", forms::vbKeyHome },
    { "End", forms::vbKeyEnd },
    { "Left", forms::vbKeyLeft },
    { "Right", forms::vbKeyRight },
    { "Backspace", forms::vbKeyBack },
    { "keypad +", forms::vbKeyAdd },
    { "keypad -", forms::vbKeySubtract },
    { "keypad *", forms::vbKeyMultiply },
    { "typed p", 0, 'p' },
    { "typed M", 0, 'M' },
    { "typed w", 0, 'w' },
    { "typed n", 0, 'n' },
    { "typed #", 0, '#' },
};

// What a tree holds after a key: the node selected, which nodes are
// expanded (by index), and the events run.
struct TreeState {
    const forms::Node* selected = nullptr;
    std::vector<bool> expanded;
    std::vector<std::string> events;
    bool operator==(const TreeState&) const = default;
};

std::vector<bool> expansion(const forms::TreeView& tree)
{
    std::vector<bool> expanded;
    for (int i = 1; i <= tree.count(); ++i)
        expanded.push_back(tree.node(i).expanded());
    return expanded;
}

std::string describe(const TreeState& state)
{
    std::ostringstream text;
    text << "selected '" << (state.selected ? state.selected->text() : "(none)") << "', expanded";
    for (std::size_t i = 0; i < state.expanded.size(); ++i)
        if (state.expanded[i])
            text << " " << i + 1;
    text << ", events:";
    for (const std::string& event : state.events)
        text << " [" << event << "]";
    return text.str();
}

void below_in_order(forms::Node& node, std::vector<forms::Node*>& nodes)
{
    nodes.push_back(&node);
    for (forms::Node* child : node.child_nodes())
        below_in_order(*child, nodes);
}

bool begins_with(const std::string& text, char c)
{
    const auto upper = [](char x) { return std::toupper(static_cast<unsigned char>(x)); };
    return !text.empty() && upper(text[0]) == upper(c);
}

// What the key should do to the tree, worked out from the list of its rows
// shown and the rules of a desktop tree.
TreeState predicted(const forms::TreeView& tree, const KeyCase& key)
{
    forms::Node* node = tree.selected_item();
    TreeState after { node, expansion(tree), {} };
    const std::vector<forms::Node*> rows = tree.visible_nodes();
    const int count = static_cast<int>(rows.size());
    const int at = static_cast<int>(std::find(rows.begin(), rows.end(), node) - rows.begin());
    const int page = std::max(1, tree.rows_per_page() - 1);
    const auto move = [&](const forms::Node* to) {
        if (!to || to == after.selected)
            return;
        after.selected = to;
        after.events.push_back("NodeClick " + to->text());
    };
    const auto open = [&](forms::Node& n, bool expanded) {
        after.expanded[static_cast<std::size_t>(n.index() - 1)] = expanded;
        after.events.push_back((expanded ? "Expand " : "Collapse ") + n.text());
    };
    const bool opens = node->children() > 0;
    switch (key.key_code) {
    case forms::vbKeyDown:
        move(rows[std::min(at + 1, count - 1)]);
        break;
    case forms::vbKeyUp:
        move(rows[std::max(at - 1, 0)]);
        break;
    case forms::vbKeyPageDown:
        move(rows[std::min(at + page, count - 1)]);
        break;
    case forms::vbKeyPageUp:
        move(rows[std::max(at - page, 0)]);
        break;
    case forms::vbKeyHome:
        move(rows.front());
        break;
    case forms::vbKeyEnd:
        move(rows.back());
        break;
    case forms::vbKeyLeft:
        if (opens && node->expanded())
            open(*node, false);
        else
            move(node->parent());
        break;
    case forms::vbKeyRight:
        if (opens && node->expanded())
            move(node->child());
        else if (opens)
            open(*node, true);
        break;
    case forms::vbKeyBack:
        move(node->parent());
        break;
    case forms::vbKeyAdd:
        if (opens && !node->expanded())
            open(*node, true);
        break;
    case forms::vbKeySubtract:
        if (opens && node->expanded())
            open(*node, false);
        break;
    case forms::vbKeyMultiply: {
        std::vector<forms::Node*> below;
        if (opens)
            below_in_order(*node, below);
        for (forms::Node* n : below)
            if (n->children() > 0 && !n->expanded())
                open(*n, true);
        break;
    }
    case 0:
        for (int step = 1; step <= count; ++step) {
            const forms::Node* row = rows[static_cast<std::size_t>((at + step) % count)];
            if (begins_with(row->text(), key.typed)) {
                move(row);
                break;
            }
        }
        break;
    }
    return after;
}

// One tree of the program, with what its window does around it.
struct ProgramTree {
    std::string name;
    forms::Form& window;
    forms::TreeView& tree;
    // Puts every node collapsed or expanded, by the window's own commands.
    std::function<void(bool expanded)> expand_all;
    // What the window should have done for the node the key selected; a
    // fault, or "" when it did it.
    std::function<std::string(const forms::Node& selected)> reaction;
};

// Records the tree's events, then runs the program's handlers.
class EventRecorder {
public:
    explicit EventRecorder(forms::TreeView& tree)
        : m_tree(tree)
        , m_node_click(tree.on_node_click)
        , m_expand(tree.on_expand)
        , m_collapse(tree.on_collapse)
    {
        tree.on_node_click = recording("NodeClick ", m_node_click);
        tree.on_expand = recording("Expand ", m_expand);
        tree.on_collapse = recording("Collapse ", m_collapse);
    }
    ~EventRecorder()
    {
        m_tree.on_node_click = m_node_click;
        m_tree.on_expand = m_expand;
        m_tree.on_collapse = m_collapse;
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<std::string> events;

private:
    std::function<void(forms::Node&)> recording(std::string what, std::function<void(forms::Node&)>& original)
    {
        return [this, what = std::move(what), &original](forms::Node& node) {
            events.push_back(what + node.text());
            if (original)
                original(node);
        };
    }

    forms::TreeView& m_tree;
    std::function<void(forms::Node&)> m_node_click;
    std::function<void(forms::Node&)> m_expand;
    std::function<void(forms::Node&)> m_collapse;
};

// Every key from every row of the tree, collapsed and expanded; the faults
// found, one a line.
std::string faults_of_keys(const ProgramTree& program)
{
    std::ostringstream faults;
    int cases = 0;
    for (const bool expanded : { false, true }) {
        program.expand_all(expanded);
        const std::vector<forms::Node*> starts = program.tree.visible_nodes();
        for (forms::Node* start : starts) {
            for (const KeyCase& key : kKeys) {
                program.expand_all(expanded);
                program.tree.set_selected_item(start);
                program.tree.set_focus();
                const TreeState wanted = predicted(program.tree, key);
                EventRecorder recorder(program.tree);
                if (key.key_code != 0)
                    program.window.press_key(key.key_code);
                else
                    program.window.type_text(std::string(1, key.typed));
                const TreeState got { program.tree.selected_item(), expansion(program.tree), recorder.events };
                ++cases;
                const std::string where = program.name + (expanded ? ", expanded" : ", collapsed") + ", from '"
                    + start->text() + "', " + key.name + ": ";
                if (got != wanted)
                    faults << where << "wanted " << describe(wanted) << "; got " << describe(got) << "\n";
                else if (got.selected != start && program.reaction)
                    if (const std::string fault = program.reaction(*got.selected); !fault.empty())
                        faults << where << fault << "\n";
            }
        }
    }
    if (cases < 3 * static_cast<int>(kKeys.size()))
        faults << program.name << ": only " << cases << " cases\n";
    return faults.str();
}

// The ways a node above the selected one closes.
enum class Closing { Arrow, Code, CollapseAll };

std::vector<forms::Node*> ancestors(const forms::Node& node)
{
    std::vector<forms::Node*> result;
    for (forms::Node* above = node.parent(); above; above = above->parent())
        result.push_back(above);
    return result;
}

// Every node of the tree selected, and each node above it closed by its
// arrow and by code, and every node by the window's collapse all: the
// selection goes to the node closed, with the events of a click on it
// (after collapse all, to a row in sight); the faults found, one a line.
std::string faults_of_closings(const ProgramTree& program)
{
    std::ostringstream faults;
    int cases = 0;
    forms::TreeView& tree = program.tree;
    program.expand_all(true);
    std::vector<forms::Node*> nodes;
    for (int i = 1; i <= tree.count(); ++i)
        nodes.push_back(&tree.node(i));
    for (forms::Node* start : nodes) {
        std::vector<std::pair<Closing, forms::Node*>> closings { { Closing::CollapseAll, nullptr } };
        for (forms::Node* above : ancestors(*start))
            for (const Closing how : { Closing::Arrow, Closing::Code })
                closings.emplace_back(how, above);
        for (const auto& [how, closed] : closings) {
            program.expand_all(true);
            tree.set_selected_item(start);
            EventRecorder recorder(tree);
            const std::string where = program.name + ", from '" + start->text() + "', "
                + (how == Closing::CollapseAll ? std::string("collapse all")
                                               : (how == Closing::Arrow ? "arrow of '" : "code on '") + closed->text() + "'")
                + ": ";
            if (how == Closing::CollapseAll)
                program.expand_all(false);
            else if (how == Closing::Arrow)
                tree.user_toggle(*closed);
            else
                closed->set_expanded(false);
            ++cases;
            forms::Node* selected = tree.selected_item();
            std::vector<std::string> wanted_events;
            if (closed)
                wanted_events = { "NodeClick " + closed->text() };
            if (how == Closing::Arrow)
                wanted_events.push_back("Collapse " + closed->text());
            if (!selected || !selected->visible())
                faults << where << "the selection '" << (selected ? selected->text() : "(none)") << "' is out of sight\n";
            else if (closed && (selected != closed || recorder.events != wanted_events))
                faults << where << "selected '" << selected->text() << "', " << recorder.events.size() << " events\n";
            else if (closed && program.reaction)
                if (const std::string fault = program.reaction(*selected); !fault.empty())
                    faults << where << fault << "\n";
        }
    }
    if (cases < 2)
        faults << program.name << ": only " << cases << " cases\n";
    return faults.str();
}

class TreeKeysTest : public StartUpFixture {
protected:
    // Two items under the first, one of them the parent of a third, in
    // three buildings; the first has four attachments.
    void start_on_a_small_site()
    {
        add_item("PUMP-1", "FEED PUMP", "NORTH");
        add_item("PUMP-2", "SPARE PUMP", "NORTH");
        add_item("MOTOR-1", "MAIN MOTOR", "SOUTH");
        add_item("VALVE-1", "INLET VALVE", "SOUTH");
        add_item("FAN-1", "ROOF FAN", "WEST");
        for (const auto& [item, parent] : { std::pair { "PUMP-2", "PUMP-1" }, { "MOTOR-1", "PUMP-1" },
                 { "VALVE-1", "PUMP-2" } })
            execute(equipment_db(), "UPDATE Equip SET ParentItem = ? WHERE e_ID = ?", { parent, item });
        for (const char* name : { "WIRING", "MANUAL", "WARRANTY", "PHOTO" })
            execute(equipment_db(), "INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES (?, ?, ?, ?)",
                { "PUMP-1", name, std::string("/DOCS/") + name + ".PDF", "6" });
        ASSERT_FALSE(start());
    }
};

TEST_F(TreeKeysTest, EveryTreeOfTheProgramAnswersEveryKeyAsItsRowsSay)
{
    start_on_a_small_site();
    auto& f = this->f();

    // The attachments list, opened for the first pump from the list view.
    f.List1.set_text("PUMP-1: FEED PUMP", forms::FireEvents::Yes);
    std::string attachments_faults = "the attachments window did not open\n";
    driver.on_modal("frmAttach", [&](forms::Form& form) {
        auto& w = static_cast<attachments::frmAttach&>(form);
        EXPECT_EQ(w.TV1.count(), 4);
        attachments_faults = faults_of_keys({ "attachments", w, w.TV1, [](bool) {}, {} });
        w.Command25.fire_click();
    });
    f.Command12.fire_click();
    EXPECT_EQ(attachments_faults, "");

    // The hierarchy window on the complete hierarchy.
    std::string hierarchy_faults = "the hierarchy window did not open\n";
    driver.on_modal("frmHierarchy", [&](forms::Form& form) {
        auto& w = static_cast<listing::frmHierarchy&>(form);
        w.Command4.fire_click();
        EXPECT_GT(w.TV1.count(), 5);
        hierarchy_faults = faults_of_keys({ "hierarchy", w, w.TV1,
            [&w](bool expanded) { (expanded ? w.Command1 : w.Command2).fire_click(); }, {} });
        w.Command25.fire_click();
    });
    f.Command47.fire_click();
    EXPECT_EQ(hierarchy_faults, "");

    // The main window's tree, grouped by building: an item node a key
    // selects is the item the window shows.
    f.Command53.fire_click();
    ASSERT_TRUE(f.TV1.visible());
    EXPECT_EQ(f.TV1.roots().size(), 3u);
    const std::string main_faults = faults_of_keys({ "main window", f, f.TV1,
        [&f](bool expanded) { (expanded ? f.Command55 : f.Command56).fire_click(); },
        [&f](const forms::Node& selected) -> std::string {
            if (selected.children() > 0 || vb::Trim(f.List1.text()) == vb::Trim(selected.text()))
                return "";
            return "the window shows '" + f.List1.text() + "'";
        } });
    EXPECT_EQ(main_faults, "");
    EXPECT_EQ(box_titles(), std::vector<std::string> {});
}

TEST_F(TreeKeysTest, EveryTreeOfTheProgramKeepsItsSelectionInSightWhenANodeAboveItCloses)
{
    start_on_a_small_site();
    auto& f = this->f();

    // The attachments list holds no node under another: its selection
    // never hides, and collapse all is not among its commands.
    f.List1.set_text("PUMP-1: FEED PUMP", forms::FireEvents::Yes);
    bool attachments_flat = false;
    driver.on_modal("frmAttach", [&](forms::Form& form) {
        auto& w = static_cast<attachments::frmAttach&>(form);
        attachments_flat = w.TV1.count() == 4;
        for (const forms::Node* node : w.TV1.roots())
            attachments_flat = attachments_flat && node->children() == 0;
        w.Command25.fire_click();
    });
    f.Command12.fire_click();
    EXPECT_TRUE(attachments_flat);

    std::string hierarchy_faults = "the hierarchy window did not open\n";
    driver.on_modal("frmHierarchy", [&](forms::Form& form) {
        auto& w = static_cast<listing::frmHierarchy&>(form);
        w.Command4.fire_click();
        hierarchy_faults = faults_of_closings({ "hierarchy", w, w.TV1,
            [&w](bool expanded) { (expanded ? w.Command1 : w.Command2).fire_click(); }, {} });
        w.Command25.fire_click();
    });
    f.Command47.fire_click();
    EXPECT_EQ(hierarchy_faults, "");

    // The main window's tree: a group the selection goes to shows no item.
    f.Command53.fire_click();
    ASSERT_TRUE(f.TV1.visible());
    const std::string main_faults = faults_of_closings({ "main window", f, f.TV1,
        [&f](bool expanded) { (expanded ? f.Command55 : f.Command56).fire_click(); },
        [&f](const forms::Node&) -> std::string {
            return f.Picture9.visible() ? "the window still shows '" + f.List1.text() + "'" : "";
        } });
    EXPECT_EQ(main_faults, "");
    EXPECT_EQ(box_titles(), std::vector<std::string> {});
}

}
}
