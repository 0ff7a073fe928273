/*
 * Keeps a tree whose nodes are owned by one flat list in add order, while the root, child, key and
 * tag indexes hold plain pointers into it. Adding and removing keep these indexes and the sibling
 * positions in step. A removal leaves null places in the flat list, which number_nodes closes
 * before a number is used or a node is added. Views learn of changes through notify, and the user_
 * methods change the state first and run the handlers after it.
 */
#include "platform/forms/TreeView.h"

#include "platform/forms/Form.h"
#include "platform/forms/FreedMemory.h"
#include "platform/forms/ListItems.h"
#include "platform/vb/Error.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>
#include <utility>

namespace forms {

// ---- Node ------------------------------------------------------------------

namespace {

// Nodes are freed on another thread (discard_apart) as well as this one.
std::atomic<long> g_live_nodes { 0 };

// A tree at least this large is worth handing the freed memory back for.
constexpr std::size_t kLargeTree = 50000;

}

Node::Node(TreeView& tree, std::string key, std::string text, std::string image)
    : m_tree(&tree)
    , m_key(std::move(key))
    , m_text(std::move(text))
    , m_image(std::move(image))
{
    // Relaxed order is enough here: the count guards no other data and only has to add up across
    // threads.
    g_live_nodes.fetch_add(1, std::memory_order_relaxed);
}

Node::~Node() { g_live_nodes.fetch_sub(1, std::memory_order_relaxed); }

long Node::live() { return g_live_nodes.load(std::memory_order_relaxed); }

// The number is good only until the next removal: of five nodes with the second removed, the one
// that answered 5 answers 4.
int Node::index() const
{
    m_tree->number_nodes();
    return m_index;
}

void Node::set_tag(std::string tag)
{
    // Unlinking looks the chain up by the tag the node still has, so it must come before the new
    // tag is stored.
    m_tree->unlink_tagged(*this);
    m_tag = std::move(tag);
    m_tree->link_tagged(*this);
}

void Node::set_text(std::string text)
{
    m_text = std::move(text);
    m_tree->note_first_letter(*this);
    m_tree->notify(Property::Items);
}

void Node::set_image(std::string image_key)
{
    m_image = std::move(image_key);
    m_tree->notify(Property::Items);
}

const std::vector<Node*>& Node::siblings() const
{
    return m_parent ? m_parent->m_children : m_tree->m_roots;
}

Node* Node::child() const
{
    return m_children.empty() ? nullptr : m_children.front();
}

Node* Node::next() const
{
    const auto& list = siblings();
    return m_position + 1 < list.size() ? list[m_position + 1] : nullptr;
}

Node* Node::previous() const
{
    return m_position > 0 ? siblings()[m_position - 1] : nullptr;
}

Node* Node::first_sibling() const { return siblings().front(); }
Node* Node::last_sibling() const { return siblings().back(); }

Node* Node::root() const
{
    const Node* node = this;
    while (node->m_parent)
        node = node->m_parent;
    return const_cast<Node*>(node);
}

void Node::set_expanded(bool expanded)
{
    // Setting the state it already has counts as no shape change and tells the views nothing.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    ++m_tree->m_shape_changes;
    m_tree->notify(Property::Items);
    // This comes last because it can run the NodeClick handler; the new state is stored and told
    // by then, and nothing here touches the node afterwards.
    if (!expanded)
        m_tree->selection_out_of_sight(*this);
}

bool Node::selected() const
{
    return m_tree->m_selected == this;
}

void Node::set_selected(bool selected)
{
    if (selected)
        m_tree->set_selected_item(this);
    else if (this->selected())
        m_tree->set_selected_item(nullptr);
}

std::string Node::full_path() const
{
    // Built once from the root down, so a deep node costs its depth, not
    // its depth squared.
    std::vector<const Node*> chain;
    // The sum takes a separator for each node, one more than is written, so the reserve is never
    // short: texts A and BC with a one-character separator count 5 for a path of 4.
    std::size_t length = 0;
    for (const Node* node = this; node; node = node->m_parent) {
        chain.push_back(node);
        length += node->m_text.size() + m_tree->path_separator().size();
    }
    std::string path;
    path.reserve(length);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin())
            path += m_tree->path_separator();
        path += (*it)->m_text;
    }
    return path;
}

void Node::ensure_visible()
{
    // The walk starts at the parent, so the node's own expansion stays as it is.
    for (Node* node = m_parent; node; node = node->m_parent)
        node->set_expanded(true);
    m_tree->m_node_to_show = this;
    m_tree->notify(Property::Scroll);
}

Node& Node::shown_self_or_ancestor()
{
    Node* shown = this;
    // The walk goes on to the root instead of stopping at the first collapsed ancestor, since one
    // higher up hides that one too. With A and B below it both collapsed, a child of B first gives
    // B, then A.
    for (Node* at = m_parent; at; at = at->m_parent)
        if (!at->m_expanded)
            shown = at;
    return *shown;
}

bool Node::visible() const
{
    for (const Node* node = m_parent; node; node = node->m_parent)
        if (!node->m_expanded)
            return false;
    return true;
}

// ---- TreeView ----------------------------------------------------------------

TreeView::TreeView(Form& form, const Design& design)
    : Control(form, ControlKind::TreeView, design)
    , m_path_separator(design.path_separator)
    , m_image_list(design.image_list)
{
}

TreeView::~TreeView() = default;

Node& TreeView::insert(Node* parent, std::size_t position, const std::string& key, const std::string& text,
    const std::string& image)
{
    // Checked before anything changes, so a duplicate leaves the tree as it was. An empty key is
    // neither checked nor indexed, so many nodes may go without one.
    if (!key.empty() && m_keys.count(key))
        vb::raise(kKeyNotUnique, "Key is not unique in collection");
    // The new number is count() + 1 and must match the node's place in the flat list. With five
    // places and one hole, the node would get number 5 but sit in the sixth place.
    number_nodes();
    auto node = std::unique_ptr<Node>(new Node(*this, key, text, image));
    Node& result = *node;
    result.m_parent = parent;
    result.m_index = count() + 1;
    auto& list = parent ? parent->m_children : m_roots;
    position = std::min(position, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), &result);
    renumber_siblings(list, position);
    // The map's key is a view, so it has to look at the node's own copy of the key and not at the
    // caller's string, which may be gone after the call.
    if (!key.empty())
        m_keys.emplace(result.m_key, &result);
    note_first_letter(result);
    m_nodes.push_back(std::move(node));
    ++m_shape_changes;
    notify(Property::Items);
    return result;
}

Node& TreeView::add(const std::string& key, const std::string& text, const std::string& image)
{
    return insert(nullptr, m_roots.size(), key, text, image);
}

Node& TreeView::add(Node& relative, int relationship, const std::string& key, const std::string& text,
    const std::string& image)
{
    if (&relative.tree() != this)
        vb::raise(kElementNotFound, "Element not found");
    Node* parent = relative.m_parent;
    const auto& siblings = relative.siblings();
    const std::size_t at = relative.m_position;
    switch (relationship) {
    case tvwChild:
        return insert(&relative, relative.m_children.size(), key, text, image);
    case tvwFirst:
        return insert(parent, 0, key, text, image);
    case tvwLast:
        return insert(parent, siblings.size(), key, text, image);
    // With the relative at position 2, tvwNext inserts at 3, while tvwPrevious inserts at 2 and
    // the renumbering moves the relative to 3.
    case tvwNext:
        return insert(parent, at + 1, key, text, image);
    case tvwPrevious:
        return insert(parent, at, key, text, image);
    }
    vb::raise(5, "Invalid procedure call or argument");
}

Node& TreeView::add(const std::string& relative_key, int relationship, const std::string& key,
    const std::string& text, const std::string& image)
{
    // Without a relative the node goes to the end of the top level, and the relationship is not
    // looked at, not even for a bad value.
    if (relative_key.empty())
        return add(key, text, image);
    return add(node(relative_key), relationship, key, text, image);
}

Node& TreeView::node(int index) const
{
    if (index < 1 || index > count())
        vb::raise(kIndexOutOfBounds, "Index out of bounds");
    number_nodes();
    ++m_numbered_lookups;
    return *m_nodes[static_cast<std::size_t>(index - 1)];
}

void TreeView::number_nodes() const
{
    if (m_holes == 0)
        return;
    // Erasing keeps the order of the rest, so nodes stay in add order: for A, a hole and C, the
    // number of C goes from 3 to 2.
    std::erase_if(m_nodes, [](const std::unique_ptr<Node>& n) { return !n; });
    m_holes = 0;
    int index = 0;
    for (auto& n : m_nodes)
        n->m_index = ++index;
}

std::vector<Node*> TreeView::tagged(const std::string& tag) const
{
    std::vector<Node*> nodes;
    // Nodes with an empty tag are never linked, so asking for the empty tag gives an empty list.
    const auto first = m_tagged.find(tag);
    if (first != m_tagged.end())
        for (Node* n = first->second; n; n = n->m_next_tagged)
            nodes.push_back(n);
    return nodes;
}

std::vector<std::string> TreeView::tags() const
{
    std::vector<std::string> in_use;
    in_use.reserve(m_tagged.size());
    for (const auto& entry : m_tagged)
        in_use.push_back(entry.first);
    return in_use;
}

// A node joins its tag's chain right after the first, so the index keeps
// one entry per tag however many nodes carry it.
void TreeView::link_tagged(Node& node)
{
    if (node.m_tag.empty())
        return;
    auto [first, fresh] = m_tagged.try_emplace(node.m_tag, &node);
    if (fresh)
        return;
    // The head stays in place and the map entry is not touched: C joining the chain A, B makes it
    // A, C, B.
    Node* head = first->second;
    node.m_previous_tagged = head;
    node.m_next_tagged = head->m_next_tagged;
    if (head->m_next_tagged)
        head->m_next_tagged->m_previous_tagged = &node;
    head->m_next_tagged = &node;
}

void TreeView::unlink_tagged(Node& node)
{
    if (node.m_tag.empty())
        return;
    // A node without a previous one is the head of its chain, so the map entry must move to the
    // next node, or go when the node was the last with its tag.
    if (node.m_previous_tagged) {
        node.m_previous_tagged->m_next_tagged = node.m_next_tagged;
    } else if (node.m_next_tagged) {
        m_tagged.find(node.m_tag)->second = node.m_next_tagged;
    } else {
        m_tagged.erase(node.m_tag);
    }
    if (node.m_next_tagged)
        node.m_next_tagged->m_previous_tagged = node.m_previous_tagged;
    // Linking a node as the first of a tag does not set these pointers, so old ones left here
    // would tie it into the chain it came from.
    node.m_previous_tagged = nullptr;
    node.m_next_tagged = nullptr;
}

Node& TreeView::node(const std::string& key) const
{
    Node* found = find(key);
    if (!found)
        vb::raise(kElementNotFound, "Element not found");
    return *found;
}

Node* TreeView::find(const std::string& key) const
{
    auto it = m_keys.find(key);
    return it == m_keys.end() ? nullptr : it->second;
}

// A node and everything under it, without recursion: trees can be
// thousands of levels deep.
std::vector<Node*> TreeView::subtree(Node& top)
{
    std::vector<Node*> result { &top };
    // The list grows while it is walked, level by level. It is read by index because an insertion
    // may move its storage and would break iterators.
    for (std::size_t i = 0; i < result.size(); ++i)
        result.insert(result.end(), result[i]->m_children.begin(), result[i]->m_children.end());
    return result;
}

void TreeView::renumber_siblings(std::vector<Node*>& list, std::size_t from)
{
    for (std::size_t i = from; i < list.size(); ++i)
        list[i]->m_position = i;
}

void TreeView::remove(Node& node) { remove(std::vector<Node*> { &node }); }

void TreeView::remove(const std::vector<Node*>& nodes)
{
    std::unordered_set<const Node*> gone;
    std::vector<Node*> going;
    gone.reserve(nodes.size());
    going.reserve(nodes.size());
    // A node given twice, or after one above it, is skipped here. When a child comes before its
    // parent, the parent's subtree meets it again, and the failed insert keeps it from being
    // listed twice.
    for (Node* top : nodes)
        if (gone.count(top) == 0)
            for (Node* n : subtree(*top))
                if (gone.insert(n).second)
                    going.push_back(n);
    if (going.empty())
        return;
    for (Node* n : going) {
        if (m_selected == n)
            m_selected = nullptr;
        if (m_node_to_show == n)
            m_node_to_show = nullptr;
        // The map's key looks into the node's own string, so the entry has to go while the node
        // still lives.
        if (!n->m_key.empty())
            m_keys.erase(n->m_key);
        unlink_tagged(*n);
    }
    // Each sibling list that loses a node closes up once, from the first
    // place it lost on; a list inside what goes goes with it.
    std::unordered_map<std::vector<Node*>*, std::vector<std::size_t>> places;
    for (Node* top : nodes)
        if (!top->m_parent || gone.count(top->m_parent) == 0)
            places[top->m_parent ? &top->m_parent->m_children : &m_roots].push_back(top->m_position);
    // The lists close up only after every lost position has been collected, because closing one
    // renumbers its nodes and would falsify positions still to be read.
    for (auto& [list, lost] : places)
        close_up(*list, lost);
    ++m_removals;
    // Each node's number tells its place in the add order until the holes
    // are taken out.
    std::vector<std::unique_ptr<Node>> freed;
    freed.reserve(going.size());
    for (Node* n : going)
        freed.push_back(std::move(m_nodes[static_cast<std::size_t>(n->m_index - 1)]));
    // Counted before the views are told, so that count() already leaves out the removed nodes when
    // they ask.
    m_holes += freed.size();
    // The views drop the rows they took from the nodes before the nodes go.
    m_being_removed = &gone;
    notify(Property::Items);
    // The set is local to this call, so the pointer must not outlive it.
    m_being_removed = nullptr;
    // A smaller batch is freed on this thread when the vector goes out of scope.
    if (freed.size() >= kLargeTree)
        discard_apart(std::move(freed), true);
}

void TreeView::close_up(std::vector<Node*>& list, std::vector<std::size_t>& lost)
{
    // The same node given twice brings its position twice: 4, 1, 4 becomes 1, 4, and numbering
    // restarts at 1. The list of lost places must not be empty, as its first entry is read.
    std::sort(lost.begin(), lost.end());
    lost.erase(std::unique(lost.begin(), lost.end()), lost.end());
    erase_rows(list, lost);
    renumber_siblings(list, lost.front());
}

void TreeView::clear()
{
    ++m_removals;
    ++m_shape_changes;
    m_selected = nullptr;
    m_node_to_show = nullptr;
    m_letters = 0;
    // The flat list is about to be empty, and count() subtracts the holes from its size, so old
    // holes would make the result wrong.
    m_holes = 0;
    // The keys look into the nodes: they go first.
    struct Storage {
        // Members are destroyed in the reverse of their declaration, so the nodes, declared first,
        // go last.
        std::vector<std::unique_ptr<Node>> nodes;
        std::vector<Node*> roots;
        std::unordered_map<std::string_view, Node*> keys;
        std::unordered_map<std::string, Node*> tagged;
    };
    const bool large = m_nodes.size() >= kLargeTree;
    // The exchange leaves the members empty at once, so whoever is notified below already sees a
    // tree without nodes, while the old ones still live in storage.
    Storage storage { std::exchange(m_nodes, {}), std::exchange(m_roots, {}), std::exchange(m_keys, {}),
        std::exchange(m_tagged, {}) };
    // The views drop the rows they took from the nodes before the nodes go.
    notify(Property::Items);
    if (!storage.nodes.empty())
        discard_apart(std::move(storage), large);
}

void TreeView::window_unloading() { clear(); }

std::vector<Node*> TreeView::visible_nodes() const
{
    std::vector<Node*> result;
    // The stack is filled in reverse so that the first node is popped first. For roots A and B
    // with A expanded over A1 and A2, the result is A, A1, A2, B.
    std::vector<Node*> pending(m_roots.rbegin(), m_roots.rend());
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        result.push_back(node);
        if (node->m_expanded)
            pending.insert(pending.end(), node->m_children.rbegin(), node->m_children.rend());
    }
    return result;
}

void TreeView::set_selected_item(Node* node)
{
    if (node && &node->tree() != this)
        vb::raise(kElementNotFound, "Element not found");
    m_selected = node;
    notify(Property::Selection);
}

// The selected node hidden by a collapse above it: the collapsed node
// takes the selection, with the events of a click on it.
void TreeView::selection_out_of_sight(Node& collapsed)
{
    if (!m_selected || m_selected == &collapsed)
        return;
    // Climbing from the selected node costs its depth, where searching below the collapsed node
    // could cost a whole subtree.
    for (Node* above = m_selected->m_parent; above; above = above->m_parent)
        if (above == &collapsed) {
            // The walk ends right here because the handler may change the tree, and the pointer it
            // climbs by may then be stale.
            user_select(collapsed);
            return;
        }
}

void TreeView::user_select(Node& node)
{
    set_selected_item(&node);
    if (on_node_click)
        on_node_click(node);
}

void TreeView::user_click_node(Node& node)
{
    if (!shown() || !effectively_enabled())
        return;
    if (!has_focus())
        set_focus();
    user_select(node);
    fire_click();
}

void TreeView::user_dbl_click_node(Node& node)
{
    user_click_node(node);
    // Asked again because the handlers run by the click may have hidden or disabled the tree; it
    // also stops the double click when the click itself was refused.
    if (shown() && effectively_enabled())
        fire_dbl_click();
}

void TreeView::user_toggle(Node& node)
{
    if (!shown() || !effectively_enabled() || node.children() == 0)
        return;
    node.set_expanded(!node.expanded());
    // The handler is chosen by the state found after the change, since collapsing can run
    // NodeClick, and that handler may expand the node again.
    if (node.expanded() && on_expand)
        on_expand(node);
    else if (!node.expanded() && on_collapse)
        on_collapse(node);
}

}
