#include "platform/forms/TextBox.h"

#include "platform/forms/Clipboard.h"
#include "platform/forms/Raise.h"
#include "platform/forms/Utf8Text.h"

#include <algorithm>

namespace forms {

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
    if (text == m_text)
        return;
    m_text = std::move(text);
    m_sel_start = 0;
    m_sel_length = 0;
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
    m_sel_length = 0;
    notify(Property::Selection);
}

void TextBox::set_sel_length(int length)
{
    if (length < 0)
        fail::invalid_property_value();
    m_sel_length = std::min(length, utf8::length(m_text) - m_sel_start);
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

void TextBox::replace_selection(const std::string& text, FireEvents fire)
{
    int length = utf8::length(m_text);
    std::string before = utf8::mid(m_text, 0, m_sel_start);
    std::string after = utf8::mid(m_text, m_sel_start + m_sel_length, length);
    std::string updated = before + text + after;
    m_sel_start += utf8::length(text);
    m_sel_length = 0;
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

void TextBox::key_down_event(int& key_code, int shift)
{
    int length = utf8::length(m_text);
    switch (key_code) {
    case vbKeyDelete:
        if (m_locked)
            return;
        if (m_sel_length == 0 && m_sel_start < length)
            m_sel_length = 1;
        replace_selection("", FireEvents::Yes);
        return;
    case vbKeyLeft:
        set_sel_start(std::max(0, m_sel_start - 1));
        return;
    case vbKeyRight:
        set_sel_start(std::min(length, m_sel_start + m_sel_length + 1));
        return;
    case vbKeyHome:
        set_sel_start(0);
        return;
    case vbKeyEnd:
        set_sel_start(length);
        return;
    }
    (void)shift;
}

void TextBox::key_press_event(int& key_ascii)
{
    if (clipboard_key(key_ascii))
        return;
    if (m_locked)
        return;
    if (key_ascii == vbKeyBack) {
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
    if (m_max_length > 0 && utf8::length(m_text) - m_sel_length + 1 > m_max_length)
        return;
    replace_selection(character, FireEvents::Yes);
}

// Ctrl+C, Ctrl+X and Ctrl+V arrive as the control characters 3, 24 and 22;
// an edit box copies, cuts and pastes with them. A locked box still copies.
bool TextBox::clipboard_key(int key_ascii)
{
    constexpr int kCopy = 3;
    constexpr int kPaste = 22;
    constexpr int kCut = 24;
    if (key_ascii != kCopy && key_ascii != kPaste && key_ascii != kCut)
        return false;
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
        int room = m_max_length - (utf8::length(m_text) - m_sel_length);
        pasted = utf8::mid(pasted, 0, std::max(0, room));
    }
    if (!m_multi_line)
        pasted = pasted.substr(0, pasted.find_first_of("\r\n"));
    replace_selection(pasted, FireEvents::Yes);
    return true;
}

}
