#pragma once

#include "platform/forms/Control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace forms {

class ImageList;
class TreeView;

// Where Nodes.Add puts a node relative to another.
constexpr int tvwFirst = 0;
constexpr int tvwLast = 1;
constexpr int tvwNext = 2;
constexpr int tvwPrevious = 3;
constexpr int tvwChild = 4;

// Errors of the node collection, which callers rely on (a duplicate key is
// how a tree build notices a cycle).
constexpr long kIndexOutOfBounds = 35600;
constexpr long kElementNotFound = 35601;
constexpr long kKeyNotUnique = 35602;

// One node of a tree view. Index counts from 1 in the order nodes were added.
class Node {
public:
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // How many nodes exist in every tree, those of cleared trees that are
    // still being freed included.
    static long live();

    int index() const;
    const std::string& key() const { return m_key; }
    const std::string& text() const { return m_text; }
    void set_text(std::string text);
    const std::string& image() const { return m_image; }
    void set_image(std::string image_key);
    const std::string& tag() const { return m_tag; }
    // The tree finds its nodes by tag (TreeView::tagged).
    void set_tag(std::string tag);

    Node* parent() const { return m_parent; }
    Node* child() const; // the first child
    Node* next() const;
    Node* previous() const;
    Node* first_sibling() const;
    Node* last_sibling() const;
    Node* root() const;
    int children() const { return static_cast<int>(m_children.size()); }
    // Its place among its siblings, counting from 0.
    std::size_t position() const { return m_position; }
    const std::vector<Node*>& child_nodes() const { return m_children; }

    // Set by code, Expanded and Selected run no event of their own; a node
    // collapsed above the selected one takes the selection, as a click on
    // it would (NodeClick), so that the selection is never out of sight.
    bool expanded() const { return m_expanded; }
    void set_expanded(bool expanded);
    bool selected() const;
    void set_selected(bool selected);
    // The texts from the root down to this node, joined by the tree's PathSeparator.
    std::string full_path() const;
    // Expands every ancestor and has the tree scrolled so that the node can
    // be seen (node_to_show).
    void ensure_visible();
    bool visible() const; // every ancestor expanded
    // The node whose row shows this one: itself when it is shown, else its
    // highest collapsed ancestor.
    Node& shown_self_or_ancestor();

    TreeView& tree() const { return *m_tree; }

private:
    friend class TreeView;
    Node(TreeView& tree, std::string key, std::string text, std::string image);
    const std::vector<Node*>& siblings() const;

    TreeView* m_tree;
    int m_index = 0;
    std::string m_key;
    std::string m_text;
    std::string m_image;
    std::string m_tag;
    Node* m_parent = nullptr;
    std::size_t m_position = 0; // among its siblings, so Next and Previous need no search
    std::vector<Node*> m_children;
    // The other nodes of its tag, so that those of one tag are found, and
    // one of them leaves, without a walk of the tree.
    Node* m_previous_tagged = nullptr;
    Node* m_next_tagged = nullptr;
    // The first characters of its own text and of every text below it, one
    // bit for a few characters (TreeView::letter_bit), so that a typed
    // character can pass over whole subtrees. Removals and new texts leave
    // old bits behind: a bit set costs a look, a bit missing never misleads.
    std::uint64_t m_letters_below = 0;
    bool m_expanded = false;
};

// A tree view with its node collection (VB's TreeView and Nodes in one).
// Node keys are unique and compared exactly; a duplicate raises error 35602,
// a missing key error 35601, an index outside 1..Count error 35600.
//
// The keys of the focused tree (TreeViewKeys.cpp): Up and Down step through
// the rows shown, Page Up and Page Down by a page, Home and End to the first
// and the last row; Left collapses an expanded node and goes from any other
// to its parent, as Backspace does; Right expands a collapsed node and goes
// from an expanded one to its first child; the keypad's + and - expand and
// collapse the selected node, its * expands the node and everything below
// it; a typed character goes to the next row that begins with it, in
// either case (the code page's accented letters too). A move
// selects as a click does (NodeClick), an expansion or collapse runs Expand
// or Collapse as the node's arrow does. A step costs at most the depth of
// the tree, however many rows it shows.
class TreeView : public Control {
public:
    TreeView(Form& form, const Design& design);
    ~TreeView() override;

    // Nodes.Add: at the top level, or relative to another node (tvwChild:
    // as its last child; tvwFirst/tvwLast: first/last of its siblings;
    // tvwNext/tvwPrevious: right after/before it).
    Node& add(const std::string& key, const std::string& text, const std::string& image = "");
    Node& add(Node& relative, int relationship, const std::string& key, const std::string& text,
        const std::string& image = "");
    Node& add(const std::string& relative_key, int relationship, const std::string& key, const std::string& text,
        const std::string& image = "");

    int count() const { return static_cast<int>(m_nodes.size() - m_holes); }
    Node& node(int index) const;            // 1-based
    // How many times a node was asked for by its number: a walk over the
    // tree asks for every node. Work that must cost what it touches, not the
    // whole tree (finding the nodes of one item), is measured by it.
    std::uint64_t numbered_lookups() const { return m_numbered_lookups; }
    Node& node(const std::string& key) const;
    Node* find(const std::string& key) const; // nullptr when missing
    // The nodes with the tag (compared exactly), found through an index the
    // tree keeps: a tree of millions of nodes gives the few nodes of one
    // item at once. In no particular order.
    std::vector<Node*> tagged(const std::string& tag) const;
    // Each tag some node has, once, in no particular order: what a tree of
    // many nodes of few things holds, without a walk of the nodes.
    std::vector<std::string> tags() const;
    // Removes a node with everything under it.
    void remove(Node& node);
    // Removes several nodes, each with everything under it, at a cost of
    // what goes (and of the sibling lists it leaves), not of the whole tree:
    // one node of an item under each of thousands of roots leaves a tree of
    // millions at once. A node under another one given goes with it. The
    // numbers of the nodes that stay are set anew when they are next asked for.
    void remove(const std::vector<Node*>& nodes);
    // Removes every node at once. The nodes are freed apart from the
    // windows (discard_apart), so that a tree of millions of nodes goes
    // without holding the user: nothing may point into them once they are
    // gone from the tree, as the node of a removed branch.
    void clear();
    // The top-level nodes in order.
    const std::vector<Node*>& roots() const { return m_roots; }
    // The nodes that can be seen (top level and under expanded nodes), in display order.
    std::vector<Node*> visible_nodes() const;

    // Whether the nodes shown could have changed otherwise than by a
    // removal: nodes added, expanded or collapsed, or the tree cleared.
    // Counted, so that a view can tell whether it may take a removal in by
    // dropping the removed nodes' rows from the rows it has.
    std::uint64_t shape_changes() const { return m_shape_changes; }
    // While a removal is told (its Items notification), the nodes it takes
    // away, each node below a node removed too; null at any other time.
    const std::unordered_set<const Node*>* nodes_being_removed() const { return m_being_removed; }

    // The node EnsureVisible last asked the view to scroll into sight; none
    // once that node is removed.
    Node* node_to_show() const { return m_node_to_show; }

    Node* selected_item() const { return m_selected; }
    void set_selected_item(Node* node); // runs no event
    const std::string& path_separator() const { return m_path_separator; }
    void set_path_separator(std::string separator) { m_path_separator = std::move(separator); }
    ImageList* image_list() const { return m_image_list; }
    void set_image_list(ImageList* list) { m_image_list = list; }
    // The height of a row: a line of the font's text and, with an image
    // list, the pictures beside it.
    Twips row_height() const;
    // How many whole rows the tree shows at once (at least one).
    int rows_per_page() const;

    std::function<void(Node&)> on_node_click;
    std::function<void(Node&)> on_expand;
    std::function<void(Node&)> on_collapse;

    // The user clicks a node: focus, selection, NodeClick, then Click.
    void user_click_node(Node& node);
    void user_dbl_click_node(Node& node);
    // The user expands or collapses a node (Expand or Collapse).
    void user_toggle(Node& node);

protected:
    // A closed window's tree lets go of its nodes at once, rather than when
    // the window itself goes.
    void window_unloading() override;
    void key_down_event(int& key_code, int shift) override;
    void key_press_event(int& key_ascii) override;

private:
    friend class Node;
    Node& insert(Node* parent, std::size_t position, const std::string& key, const std::string& text,
        const std::string& image);
    static std::vector<Node*> subtree(Node& top);
    static void renumber_siblings(std::vector<Node*>& list, std::size_t from);
    static void close_up(std::vector<Node*>& list, std::vector<std::size_t>& lost);
    void user_select(Node& node);
    Node* selected_row() const;
    void move_to(Node* node);
    bool expand_or_collapse_key(int key_code);
    Node* shown_rows_away(Node& from, int rows) const;
    Node* next_starting_with(int key_ascii) const;
    static Node* first_starting_with(Node* from, char32_t character, std::uint64_t bit, const Node* stop);
    static std::uint64_t letter_bit(char32_t folded);
    void note_first_letter(Node& node);
    void selection_out_of_sight(Node& collapsed);
    void expand_all_below(Node& top);
    void link_tagged(Node& node);
    void unlink_tagged(Node& node);
    void number_nodes() const;

    // In add order. A removal leaves empty places (holes) behind, taken out,
    // and the nodes numbered anew, the next time a node is asked for by its
    // number: a removal then costs what goes, and a walk by number, which
    // costs the whole tree anyway, pays for the renumbering once.
    mutable std::vector<std::unique_ptr<Node>> m_nodes;
    mutable std::size_t m_holes = 0;
    mutable std::uint64_t m_numbered_lookups = 0;
    std::uint64_t m_shape_changes = 0;
    const std::unordered_set<const Node*>* m_being_removed = nullptr;
    std::vector<Node*> m_roots;
    // Looked up once for every node added: hashed, and keyed by the node's
    // own copy of its key, which never changes while the node lives.
    std::unordered_map<std::string_view, Node*> m_keys;
    // The first node of each tag in use; the others follow it (m_next_tagged).
    std::unordered_map<std::string, Node*> m_tagged;
    Node* m_selected = nullptr;
    Node* m_node_to_show = nullptr;
    // Counts removals, so that work walking the nodes while handlers run
    // can tell that nodes it would go on to may be gone.
    unsigned m_removals = 0;
    // The keypad's + - * are commands of the tree: the character each of
    // them makes (noted here until it comes) is not a character to jump to.
    int m_command_character = 0;
    // The first characters of every text the tree holds (and of some it held):
    // a character none begins with is answered at once.
    std::uint64_t m_letters = 0;
    std::string m_path_separator;
    ImageList* m_image_list;
};

}
