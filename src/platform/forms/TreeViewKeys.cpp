// The keys of a tree view, the page they move by, and the expansion of
// everything below a node.

#include "platform/forms/TreeView.h"

#include "platform/forms/ListItems.h"
#include "platform/forms/LongWork.h"
#include "platform/forms/Screen.h"
#include "platform/forms/TreeWalk.h"
#include "platform/forms/Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace forms {

namespace {

constexpr int kBorderPixels = 4; // two on each side
constexpr int kTextPaddingPixels = 5;
// The pictures of an image list are drawn at the small icon size.
constexpr int kPicturePixels = 16;
constexpr int kPicturePaddingPixels = 2;

std::string nodes_expanded(long nodes) { return "Nodes expanded: " + std::to_string(nodes); }

}

Twips TreeView::row_height() const
{
    int pixels = screen().font_pixels(font().size) + kTextPaddingPixels;
    if (m_image_list)
        pixels = std::max(pixels, kPicturePixels + kPicturePaddingPixels);
    return static_cast<Twips>(pixels * screen().twips_per_pixel_y());
}

int TreeView::rows_per_page() const
{
    const Twips border = static_cast<Twips>(kBorderPixels * screen().twips_per_pixel_y());
    const int rows = static_cast<int>(std::floor((height() - border) / row_height() + 0.01f));
    return std::max(1, rows);
}

// The selected node's row; where code collapsed a node above it, the row of
// that node, which holds it.
Node* TreeView::selected_row() const
{
    return m_selected ? &m_selected->shown_self_or_ancestor() : nullptr;
}

// A move selects as a click on the row does; staying put runs nothing.
void TreeView::move_to(Node* node)
{
    if (node && node != m_selected)
        user_select(*node);
}

// The row so many rows below (or above, when negative) FROM's, or the last
// (the first) row when there are fewer.
Node* TreeView::shown_rows_away(Node& from, int rows) const
{
    Node* at = &from;
    for (int step = 0; step < std::abs(rows); ++step) {
        Node* next = rows > 0 ? tree_walk::next_shown(*at) : tree_walk::previous_shown(*at);
        if (!next)
            break;
        at = next;
    }
    return at;
}

void TreeView::key_down_event(int& key_code, int shift)
{
    m_command_character = 0;
    if (shift != 0 || m_roots.empty())
        return;
    if (expand_or_collapse_key(key_code))
        return;
    Node* first = m_roots.front();
    Node* at = selected_row();
    // Page Up and Page Down move by the rows shown less one, so that one row
    // of the former page stays in sight.
    const int page = std::max(1, rows_per_page() - 1);
    switch (key_code) {
    case vbKeyHome:
        move_to(first);
        return;
    case vbKeyEnd:
        move_to(tree_walk::last_shown_from(*m_roots.back()));
        return;
    case vbKeyDown:
    case vbKeyUp:
    case vbKeyPageDown:
    case vbKeyPageUp:
        if (!at) {
            move_to(first); // nothing selected yet: the moves start at the first row
            return;
        }
        if (key_code == vbKeyDown)
            move_to(tree_walk::next_shown(*at));
        else if (key_code == vbKeyUp)
            move_to(tree_walk::previous_shown(*at));
        else
            move_to(shown_rows_away(*at, key_code == vbKeyPageDown ? page : -page));
        return;
    case vbKeyBack:
        if (at)
            move_to(at->parent());
        return;
    }
}

// Left, Right and the keypad's + - *: the keys that open and close the
// selected node, where it has children. Answers whether the key was one
// of them and is done with.
bool TreeView::expand_or_collapse_key(int key_code)
{
    Node* at = selected_row();
    const bool opens = at && at->children() > 0;
    switch (key_code) {
    case vbKeyLeft:
        if (opens && at->expanded())
            user_toggle(*at);
        else if (at)
            move_to(at->parent());
        return true;
    case vbKeyRight:
        if (opens && at->expanded())
            move_to(at->child());
        else if (opens)
            user_toggle(*at);
        return true;
    case vbKeyAdd:
    case vbKeySubtract:
        m_command_character = key_code == vbKeyAdd ? '+' : '-';
        if (opens && at->expanded() == (key_code == vbKeySubtract))
            user_toggle(*at);
        return true;
    case vbKeyMultiply:
        m_command_character = '*';
        if (opens)
            expand_all_below(*at);
        return true;
    }
    return false;
}

void TreeView::key_press_event(int& key_ascii)
{
    if (key_ascii == std::exchange(m_command_character, 0) || key_ascii <= vbKeySpace || m_roots.empty())
        return;
    move_to(next_starting_with(key_ascii));
}

// Letters, digits and the rest of ASCII, then the rest of the code page,
// spread over the 64 bits of a node's letters below it.
std::uint64_t TreeView::letter_bit(char32_t folded)
{
    int bit = 36;
    if (folded >= 'a' && folded <= 'z')
        bit = static_cast<int>(folded - 'a');
    else if (folded >= '0' && folded <= '9')
        bit = 26 + static_cast<int>(folded - '0');
    else if (folded >= 0x80)
        bit = 37 + static_cast<int>(folded % 27);
    return std::uint64_t { 1 } << bit;
}

// The node's first character among its own letters and its ancestors'. An
// ancestor that has it already has it all the way up.
void TreeView::note_first_letter(Node& node)
{
    const std::uint64_t bit = letter_bit(utf8::first_character_folded(node.text()));
    node.m_letters_below |= bit;
    m_letters |= bit;
    for (Node* above = node.m_parent; above && !(above->m_letters_below & bit); above = above->m_parent)
        above->m_letters_below |= bit;
}

// The first row below the selected one, and then from the top, whose text
// begins with the character; the selected row itself last.
Node* TreeView::next_starting_with(int key_ascii) const
{
    const char32_t character = utf8::ansi_character_folded(key_ascii);
    const std::uint64_t bit = letter_bit(character);
    if (!(m_letters & bit))
        return nullptr;
    Node* from = selected_row();
    if (!from)
        return first_starting_with(m_roots.front(), character, bit, nullptr);
    if (Node* below = first_starting_with(tree_walk::next_shown(*from), character, bit, nullptr))
        return below;
    return first_starting_with(m_roots.front(), character, bit, tree_walk::next_shown(*from));
}

// The first row from FROM on, before STOP (or the last row), whose text
// begins with the character. The rows under a node whose letters below
// lack the character's are passed over at once, so that a character found
// in few places, or nowhere, costs about what those places cost, however
// many rows the tree shows.
Node* TreeView::first_starting_with(Node* from, char32_t character, std::uint64_t bit, const Node* stop)
{
    for (Node* at = from; at && at != stop;) {
        if (!(at->m_letters_below & bit)) {
            at = tree_walk::next_past_shown_below(*at);
            continue;
        }
        if (utf8::first_character_folded(at->text()) == character)
            return at;
        at = tree_walk::next_shown(*at);
    }
    return nullptr;
}

// The node and every node below it expanded, each that opens running
// Expand as its arrow would. The rows are taken in once, at the end: taken
// in at each expansion, a subtree of a million nodes would be laid out a
// million times. Long work shows its progress and can be stopped, keeping
// what it expanded so far. A handler that removes nodes ends the work, as
// the nodes it would go on to may be gone.
void TreeView::expand_all_below(Node& top)
{
    const unsigned removals = m_removals;
    const auto expand = [&](WorkSteps& steps) {
        for (Node* node = &top; node;) {
            if (node->children() > 0 && !node->m_expanded) {
                node->m_expanded = true;
                if (on_expand)
                    on_expand(*node);
            }
            if (m_removals != removals || !steps.step_done())
                break;
            node = tree_walk::next_below(*node, top);
        }
    };
    run_long_work({ .doing = "Processing... please wait.", .count_text = nodes_expanded, .run = expand });
    ++m_shape_changes;
    notify(Property::Items);
}

}
