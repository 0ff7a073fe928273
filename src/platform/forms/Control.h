#pragma once

#include "platform/forms/Design.h"
#include "platform/forms/Types.h"

#include <functional>
#include <string>

namespace forms {

class Form;

// Base of every control kind. Positions are twips relative to the container;
// the own Visible and Enabled flags are kept apart from what a person sees
// (a control in a hidden frame keeps Visible = true but is not shown).
//
// Events are public callback members, run only when set. A handler may be
// called directly by other code through the fire_* functions, whatever the
// Enabled state says; the user_* functions are what a person does and respect
// Enabled and visibility, as a real window does.
class Control {
public:
    Control(Form& form, ControlKind kind, const Design& design);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& form() const { return *m_form; }
    ControlKind kind() const { return m_kind; }
    const std::string& name() const { return m_name; }
    int index() const { return m_index; } // -1 unless a member of a control array
    Control* container() const { return m_container; }
    virtual bool is_container() const { return false; }
    const Design& design() const { return m_design; }
    // The design with today's common values (geometry, texts, looks), which
    // a control array member loaded at run time copies.
    Design current_design() const;

    // Geometry. A negative width or height raises error 380.
    Twips left() const { return m_left; }
    Twips top() const { return m_top; }
    virtual Twips width() const { return m_width; }
    virtual Twips height() const { return m_height; }
    void set_left(Twips left);
    void set_top(Twips top);
    void set_width(Twips width);
    void set_height(Twips height);
    void move(Twips left, Twips top);
    void move(Twips left, Twips top, Twips width, Twips height);

    bool visible() const { return m_visible; } // the own flag
    void set_visible(bool visible);
    bool shown() const; // own flag, every container's, and the window shown
    bool enabled() const { return m_enabled; }
    void set_enabled(bool enabled);
    bool effectively_enabled() const; // own flag and every container's

    int tab_index() const { return m_tab_index; }
    void set_tab_index(int tab_index);
    bool tab_stop() const { return m_tab_stop; }
    void set_tab_stop(bool tab_stop);
    // Whether Tab and a window's first focus stop here: TabStop is set and
    // the control shows that it has the focus, so keys typed into it do not
    // vanish into a control that looks unfocused.
    bool stops_tab() const { return m_tab_stop && shows_focus(); }

    const std::string& tag() const { return m_tag; }
    void set_tag(std::string tag) { m_tag = std::move(tag); }
    const std::string& tool_tip_text() const { return m_tool_tip; }
    void set_tool_tip_text(std::string text);

    Color back_color() const { return m_back_color; }
    void set_back_color(Color color);
    Color fore_color() const { return m_fore_color; }
    void set_fore_color(Color color);
    const Font& font() const { return m_font; }
    void set_font(const Font& font);
    void set_font_name(std::string name);
    void set_font_size(float size);
    void set_font_bold(bool bold);
    int mouse_pointer() const { return m_mouse_pointer; }
    void set_mouse_pointer(int pointer);
    // Paints the control at once (VB's Refresh), for progress shown while a
    // handler still runs.
    void refresh() { notify(Property::Repaint); }

    // Focus. set_focus is synchronous: LostFocus of the old control and
    // GotFocus of this one have run, and the window's active control is this
    // one, when it returns. It raises error 5 on a disabled or hidden control
    // (its own flag or a container's) or on a window not shown, and error 438
    // on a kind that never takes the focus.
    virtual bool takes_focus() const { return true; }
    // False for kinds that take the focus without showing it (a picture
    // box, a scroll bar): a click may focus them, Tab passes them by.
    virtual bool shows_focus() const { return true; }
    bool can_take_focus() const;
    // Whether Tab may stop here now: a stop that can take the focus.
    bool takes_tab() const { return stops_tab() && can_take_focus(); }
    void set_focus();
    bool has_focus() const;

    // Events.
    std::function<void()> on_click;
    std::function<void()> on_dbl_click;
    std::function<void()> on_got_focus;
    std::function<void()> on_lost_focus;
    std::function<void(int& key_code, int& shift)> on_key_down;
    std::function<void(int& key_code, int& shift)> on_key_up;
    std::function<void(int& key_ascii)> on_key_press;
    std::function<void(int button, int shift, Twips x, Twips y)> on_mouse_down;
    std::function<void(int button, int shift, Twips x, Twips y)> on_mouse_up;
    std::function<void(int button, int shift, Twips x, Twips y)> on_mouse_move;
    std::function<void(Control& source, Twips x, Twips y)> on_drag_drop;
    std::function<void(Control& source, Twips x, Twips y, int state)> on_drag_over;
    // The mouse wheel turned over this control or over a control inside it
    // that does not scroll by itself; `notches` is positive away from the user.
    std::function<void(int notches)> on_mouse_wheel;

    void fire_click();
    void fire_dbl_click();

    // What a person does with the mouse. Ignored (false) while the control is
    // not shown or not enabled.
    bool user_click(int button = vbLeftButton, int shift = 0);
    bool user_dbl_click();
    void user_mouse_move(int button, int shift, Twips x, Twips y);
    // The wheel turned over this control: the nearest of it and its
    // containers that handles the wheel gets it (a scroll bar steps by
    // itself). False when none does.
    bool user_wheel(int notches);

    // Drag and drop within one window: `drag` starts dragging this control
    // (VB's Drag vbBeginDrag); the window's drop_on ends it on a target.
    void drag();
    void cancel_drag();

protected:
    friend class Form;
    friend struct WindowsAccess;

    // The kind's own reaction to a click, after the focus moved to it; the
    // default runs Click. A check box toggles its value instead, which runs
    // Click through the value change.
    virtual void clicked_by_user(int button);
    // Standard key processing after the KeyDown handlers (arrows move in
    // lists, Space clicks a button) and after KeyPress (text editing).
    virtual void key_down_event(int& key_code, int shift);
    virtual void key_press_event(int& key_ascii);
    virtual void key_up_event(int key_code, int shift);

    // Access keys: the upper-case letter after "&" in the caption (0 when
    // none), and what Alt+letter does: buttons take the focus and click,
    // labels and frames pass the focus to the next control in tab order.
    virtual int access_key() const { return 0; }
    virtual void access_key_pressed();

    // The kind's own reaction to the wheel (a scroll bar steps); false when
    // it has none and the wheel goes on to the containers.
    virtual bool wheel_turned(int) { return false; }

    // Told after Enabled changed (timers arm and disarm).
    virtual void enabled_changed() { }

    // Called once the window has loaded, and when it unloads.
    virtual void window_loaded() { }
    virtual void window_unloading() { }

    void notify(Property property);
    static void check_size(Twips size); // error 380 below zero

private:
    void set_geometry(Twips left, Twips top, Twips width, Twips height);
    void fire_mouse(const std::function<void(int, int, Twips, Twips)>& handler, int button, int shift);

    Form* m_form;
    ControlKind m_kind;
    Design m_design;
    std::string m_name;
    int m_index;
    Control* m_container;
    Twips m_left;
    Twips m_top;
    Twips m_width;
    Twips m_height;
    bool m_visible;
    bool m_enabled;
    int m_tab_index;
    bool m_tab_stop;
    std::string m_tag;
    std::string m_tool_tip;
    Color m_back_color;
    Color m_fore_color;
    Font m_font;
    int m_mouse_pointer;
};

}
