/*
 * Keeps one text and its selection, and turns property assignments, keys and typed characters into
 * changes of them. Positions are counted in characters through the utf8 helpers, not in bytes.
 * Typing, deleting, cutting and pasting all end in replace_selection(), which like set_text()
 * notifies of the new text before on_change runs. The lock and the length limit bind the user's
 * edits, not texts set by code.
 */
#include "platform/forms/TextBox.h"

#include "platform/forms/CaretMoves.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Raise.h"
#include "platform/forms/Utf8Text.h"

#include <algorithm>
#include <cstdlib>

namespace forms {

// A negative border style in the design is replaced by 1; 0 and above are kept.
TextBox::TextBox(Form& form, const Design& design)
    : Control(form, ControlKind::TextBox, design)
    , m_text(design.text)
    , m_locked(design.locked)
    , m_max_length(design.max_length)
    , m_multi_line(design.multi_line)
    , m_scroll_bars(design.scroll_bars)
    , m_alignment(design.alignment)
    , m_border_style(design.border_style < 0 ? 1 : design.border_style)
{
}

void TextBox::set_border_style(int style)
{
    m_border_style = style;
    notify(Property::Style);
}

void TextBox::set_text(std::string text, FireEvents fire)
{
    // Assigning the same text raises no change event and leaves the selection where it was.
    if (text == m_text)
        return;
    m_text = std::move(text);
    m_sel_start = 0;
    m_sel_length = 0;
    m_caret_at_start = false;
    notify(Property::Text);
    changed(fire);
}

void TextBox::changed(FireEvents fire)
{
    if (fire == FireEvents::Yes && on_change)
        on_change();
}

void TextBox::set_locked(bool locked)
{
    m_locked = locked;
    notify(Property::Locked);
}

void TextBox::set_max_length(int length)
{
    if (length < 0)
        fail::invalid_property_value();
    // 0 means no limit. A text already longer is not cut.
    m_max_length = length;
}

void TextBox::set_alignment(int alignment)
{
    m_alignment = alignment;
    notify(Property::Style);
}

void TextBox::set_sel_start(int start)
{
    if (start < 0)
        fail::invalid_property_value();
    m_sel_start = std::min(start, utf8::length(m_text));
    // Moving the start drops the selection, so code that sets both must set the start first.
    m_sel_length = 0;
    m_caret_at_start = false;
    notify(Property::Selection);
}

void TextBox::set_sel_length(int length)
{
    if (length < 0)
        fail::invalid_property_value();
    // Cut off at the end of the text: with 10 characters and a start of 7, a length of 5 becomes
    // 3.
    m_sel_length = std::min(length, utf8::length(m_text) - m_sel_start);
    m_caret_at_start = false;
    notify(Property::Selection);
}

std::string TextBox::sel_text() const
{
    return utf8::mid(m_text, m_sel_start, m_sel_length);
}

void TextBox::set_sel_text(const std::string& text, FireEvents fire)
{
    replace_selection(text, fire);
}

// In "abcdef" with start 2 and length 3, inserting "X" joins "ab", "X" and "f" to "abXf" and puts
// the caret at 3, behind the new text. A result equal to the old text raises no change event.
void TextBox::replace_selection(const std::string& text, FireEvents fire)
{
    int length = utf8::length(m_text);
    std::string before = utf8::mid(m_text, 0, m_sel_start);
    std::string after = utf8::mid(m_text, m_sel_start + m_sel_length, length);
    std::string updated = before + text + after;
    m_sel_start += utf8::length(text);
    m_sel_length = 0;
    m_caret_at_start = false;
    if (updated == m_text)
        return;
    m_text = std::move(updated);
    notify(Property::Text);
    changed(fire);
}

void TextBox::user_edit(std::string text)
{
    if (m_locked)
        return;
    if (m_max_length > 0 && utf8::length(text) > m_max_length)
        text = utf8::mid(text, 0, m_max_length);
    set_text(std::move(text), FireEvents::Yes);
}

void TextBox::select(int anchor, int caret)
{
    const int length = utf8::length(m_text);
    // Callers may pass positions outside the text, as caret_target() does for Right at the very
    // end; they are pulled back here. An anchor of 5 with a caret of 2 gives start 2, length 3 and
    // the caret at the start.
    anchor = std::clamp(anchor, 0, length);
    caret = std::clamp(caret, 0, length);
    m_sel_start = std::min(anchor, caret);
    m_sel_length = std::abs(caret - anchor);
    m_caret_at_start = caret < anchor;
    notify(Property::Selection);
}

void TextBox::key_down_event(int& key_code, int shift)
{
    if (key_code != vbKeyDelete) {
        caret_key(key_code, shift);
        return;
    }
    if (m_locked)
        return;
    // With nothing selected, the character after the caret is selected so that the replacement
    // removes it. At the end of the text nothing is selected and nothing changes.
    if (m_sel_length == 0 && m_sel_start < utf8::length(m_text))
        m_sel_length = 1;
    replace_selection("", FireEvents::Yes);
}

// The caret keys move the caret, with Ctrl by word or to either end of the
// text; with Shift the selection stretches from its anchor to the caret.
bool TextBox::caret_key(int key_code, int shift)
{
    const bool stretch = shift & vbShiftMask;
    const bool by_word = shift & vbCtrlMask;
    int target = caret_target(key_code, by_word);
    if (target < 0)
        return false;
    // With start 2 and length 3, Left goes to 1 and Right to 6, whichever end the caret is on.
    if (!stretch && !by_word && m_sel_length > 0) {
        // Left and Right step on from the selection's own end.
        if (key_code == vbKeyLeft)
            target = std::max(0, m_sel_start - 1);
        else if (key_code == vbKeyRight)
            target = m_sel_start + m_sel_length + 1;
    }
    // Without Shift the anchor is the target itself, which drops the selection.
    select(stretch ? anchor() : target, target);
    return true;
}

// Where a caret key takes the caret; -1 for any other key. Home and End
// keep to the caret's line in a box of several lines, unless Ctrl is down;
// Up and Down move between lines there and do nothing in a box of one.
int TextBox::caret_target(int key_code, bool by_word) const
{
    const int at = caret();
    switch (key_code) {
    case vbKeyLeft:
        return by_word ? caret_moves::word_left(m_text, at) : std::max(0, at - 1);
    case vbKeyRight:
        return by_word ? caret_moves::word_right(m_text, at) : at + 1;
    case vbKeyHome:
        return m_multi_line && !by_word ? caret_moves::line_start(m_text, at) : 0;
    case vbKeyEnd:
        return m_multi_line && !by_word ? caret_moves::line_end(m_text, at) : utf8::length(m_text);
    case vbKeyUp:
        return m_multi_line ? caret_moves::line_up(m_text, at) : -1;
    case vbKeyDown:
        return m_multi_line ? caret_moves::line_down(m_text, at) : -1;
    default:
        return -1;
    }
}

void TextBox::key_press_event(int& key_ascii)
{
    // Comes before the lock check, because a locked box must still select and copy.
    if (editing_shortcut(key_ascii))
        return;
    if (m_locked)
        return;
    if (key_ascii == vbKeyBack) {
        // Backspace selects the character before the caret and then deletes like any selection; at
        // the start of the text it changes nothing.
        if (m_sel_length == 0 && m_sel_start > 0) {
            --m_sel_start;
            m_sel_length = 1;
        }
        replace_selection("", FireEvents::Yes);
        return;
    }
    std::string character;
    if (key_ascii == vbKeyReturn && m_multi_line)
        character = "\r\n";
    else if (key_ascii >= 32)
        character = utf8::from_ansi(key_ascii);
    else
        return; // other control characters type nothing
    // The selection is about to go, so it does not count: a full box with a limit of 5 and 2
    // characters selected checks 4 and accepts the key.
    if (m_max_length > 0 && utf8::length(m_text) - m_sel_length + 1 > m_max_length)
        return;
    replace_selection(character, FireEvents::Yes);
}

// Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V arrive as the control characters 1, 3,
// 24 and 22; an edit box selects all, copies, cuts and pastes with them. A
// locked box still selects and copies.
bool TextBox::editing_shortcut(int key_ascii)
{
    constexpr int kSelectAll = 1;
    if (key_ascii == kSelectAll) {
        select(0, utf8::length(m_text));
        return true;
    }
    constexpr int kCopy = 3;
    constexpr int kPaste = 22;
    constexpr int kCut = 24;
    if (key_ascii != kCopy && key_ascii != kPaste && key_ascii != kCut)
        return false;
    // Copy and cut share this step ahead of the lock check, so cutting in a locked box only
    // copies. An empty selection leaves the clipboard alone.
    if (key_ascii != kPaste && m_sel_length > 0)
        Clipboard::set_text(sel_text());
    if (m_locked || key_ascii == kCopy)
        return true;
    if (key_ascii == kCut) {
        replace_selection("", FireEvents::Yes);
        return true;
    }
    std::string pasted = Clipboard::get_text();
    if (m_max_length > 0) {
        // With a limit of 10, 8 characters and 3 of them selected, there is room for 5. Code may
        // have set a text beyond the limit, so the room can be negative and is then taken as 0.
        int room = m_max_length - (utf8::length(m_text) - m_sel_length);
        pasted = utf8::mid(pasted, 0, std::max(0, room));
    }
    // A box of one line takes only the first line: "one\r\ntwo" pastes as "one". With no line
    // break, find_first_of() gives npos and substr() keeps everything.
    if (!m_multi_line)
        pasted = pasted.substr(0, pasted.find_first_of("\r\n"));
    replace_selection(pasted, FireEvents::Yes);
    return true;
}

}
