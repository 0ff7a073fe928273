#pragma once

#include "platform/forms/Control.h"

#include <functional>
#include <string>

namespace forms {

// A text box. Locked makes it read-only for the user while it still takes
// the focus and key events. Text set by code runs Change when the text
// differs, bypassing KeyPress filters and MaxLength; what the user types is
// refused while Locked and cut at MaxLength. Positions count characters.
class TextBox : public Control {
public:
    TextBox(Form& form, const Design& design);

    const std::string& text() const { return m_text; }
    void set_text(std::string text, FireEvents fire);
    bool locked() const { return m_locked; }
    void set_locked(bool locked);
    int max_length() const { return m_max_length; } // 0: no limit
    void set_max_length(int length);
    bool multi_line() const { return m_multi_line; }
    int scroll_bars() const { return m_scroll_bars; }
    int alignment() const { return m_alignment; }
    void set_alignment(int alignment);
    int border_style() const { return m_border_style; } // 0 none, 1 fixed single
    void set_border_style(int style);

    // Selection; SelStart beyond the end goes to the end, a negative value
    // raises error 380.
    int sel_start() const { return m_sel_start; }
    void set_sel_start(int start);
    int sel_length() const { return m_sel_length; }
    void set_sel_length(int length);
    std::string sel_text() const;
    void set_sel_text(const std::string& text, FireEvents fire);
    // The end of the selection where the caret stands, and the other end.
    // Code that sets SelStart and SelLength leaves the caret at the end;
    // Shift with a caret key moves the caret and keeps the anchor.
    int caret() const { return m_caret_at_start ? m_sel_start : m_sel_start + m_sel_length; }
    int anchor() const { return m_caret_at_start ? m_sel_start + m_sel_length : m_sel_start; }
    // Selects from the anchor to the caret (each kept within the text), as
    // the caret keys and the mouse do; no event runs.
    void select(int anchor, int caret);

    std::function<void()> on_change;

    // An edit the user made in a rendered box (refused while Locked, cut at
    // MaxLength); runs Change.
    void user_edit(std::string text);

protected:
    void key_down_event(int& key_code, int shift) override;
    void key_press_event(int& key_ascii) override;

private:
    void replace_selection(const std::string& text, FireEvents fire);
    bool caret_key(int key_code, int shift);
    int caret_target(int key_code, bool by_word) const;
    bool editing_shortcut(int key_ascii);
    void changed(FireEvents fire);

    std::string m_text;
    bool m_locked;
    int m_max_length;
    bool m_multi_line;
    int m_scroll_bars;
    int m_alignment;
    int m_border_style;
    int m_sel_start = 0;
    int m_sel_length = 0;
    bool m_caret_at_start = false;
};

}
