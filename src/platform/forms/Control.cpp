/*
 * Holds the state and behaviour common to the control kinds. Setters check their argument, store
 * it, then report the change through notify to the form, so whoever is told reads the new value.
 * Input comes in through the user_ methods, which turn away a control that is hidden or disabled,
 * itself or by a container, before running handlers and the virtual hooks that derived kinds
 * override. Focus and the drag source are kept by the form, and controls only ask for them.
 */
#include "platform/forms/Control.h"

#include "platform/forms/Form.h"
#include "platform/forms/Raise.h"

namespace forms {

namespace {

// Used only when the design names no back colour: kinds that show content of their own start
// white, the rest in the button face colour.
Color default_back_color(ControlKind kind)
{
    switch (kind) {
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
    case ControlKind::TreeView:
    case ControlKind::FlexGrid:
    case ControlKind::Chart:
    case ControlKind::WebBrowser:
        return kWhite;
    default:
        return kButtonFace;
    }
}

}

Control::Control(Form& form, ControlKind kind, const Design& design)
    : m_form(&form)
    , m_kind(kind)
    , m_design(design)
    , m_name(design.name)
    , m_index(design.index)
    , m_container(design.container)
    , m_left(design.left)
    , m_top(design.top)
    , m_width(design.width)
    , m_height(design.height)
    , m_visible(design.visible)
    , m_enabled(design.enabled)
    , m_tab_index(design.tab_index)
    , m_tab_stop(design.tab_stop)
    , m_tag(design.tag)
    , m_tool_tip(design.tool_tip)
    , m_back_color(design.back_color.value_or(default_back_color(kind)))
    , m_fore_color(design.fore_color.value_or(kBlack))
    , m_font(design.font.value_or(Font {}))
    , m_mouse_pointer(design.mouse_pointer)
{
    // A negative designed size raises here, so a control never comes into being with one.
    check_size(design.width);
    check_size(design.height);
}

Control::~Control() = default;

Design Control::current_design() const
{
    // Starting from the stored design keeps the fields not overwritten below, such as caption and
    // list, as they were designed.
    Design design = m_design;
    design.left = m_left;
    design.top = m_top;
    design.width = m_width;
    design.height = m_height;
    design.visible = m_visible;
    design.enabled = m_enabled;
    design.tab_stop = m_tab_stop;
    design.tag = m_tag;
    design.tool_tip = m_tool_tip;
    design.back_color = m_back_color;
    design.fore_color = m_fore_color;
    design.font = m_font;
    design.mouse_pointer = m_mouse_pointer;
    return design;
}

void Control::check_size(Twips size)
{
    if (size < 0)
        fail::invalid_property_value();
}

void Control::set_geometry(Twips left, Twips top, Twips width, Twips height)
{
    // Both sizes are checked before anything is stored, so a bad height cannot leave a new width
    // behind. The four values then go out as one Geometry notification, or none when nothing
    // differs.
    check_size(width);
    check_size(height);
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    notify(Property::Geometry);
}

void Control::set_left(Twips left) { set_geometry(left, m_top, m_width, m_height); }
void Control::set_top(Twips top) { set_geometry(m_left, top, m_width, m_height); }
void Control::set_width(Twips width) { set_geometry(m_left, m_top, width, m_height); }
void Control::set_height(Twips height) { set_geometry(m_left, m_top, m_width, height); }
void Control::move(Twips left, Twips top) { set_geometry(left, top, m_width, m_height); }
void Control::move(Twips left, Twips top, Twips width, Twips height) { set_geometry(left, top, width, height); }

void Control::set_visible(bool visible)
{
    if (visible == m_visible)
        return;
    // Stored before the form is told, so that shown() already gives the new answer while the form
    // deals with the loss or return of the control.
    m_visible = visible;
    notify(Property::Visible);
    if (!visible)
        form().control_lost_ability(*this);
    else
        form().control_regained_ability(*this);
}

bool Control::shown() const
{
    // One hidden container hides everything inside it, however deep, while each control keeps its
    // own Visible. The form is asked last, so nothing counts as shown on a hidden form.
    for (const Control* c = this; c; c = c->m_container)
        if (!c->m_visible)
            return false;
    return m_form->visible();
}

void Control::set_enabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    notify(Property::Enabled);
    enabled_changed();
    if (!enabled)
        form().control_lost_ability(*this);
    else
        form().control_regained_ability(*this);
}

bool Control::effectively_enabled() const
{
    // Walks the containers as shown() does, but does not ask the form.
    for (const Control* c = this; c; c = c->m_container)
        if (!c->m_enabled)
            return false;
    return true;
}

void Control::set_tab_index(int tab_index)
{
    if (tab_index < 0)
        fail::invalid_property_value();
    m_tab_index = tab_index;
    notify(Property::TabOrder);
}

void Control::set_tab_stop(bool tab_stop)
{
    m_tab_stop = tab_stop;
    notify(Property::TabOrder);
}

void Control::set_tool_tip_text(std::string text)
{
    m_tool_tip = std::move(text);
    notify(Property::ToolTip);
}

void Control::set_back_color(Color color)
{
    m_back_color = color;
    notify(Property::Colors);
}

void Control::set_fore_color(Color color)
{
    m_fore_color = color;
    notify(Property::Colors);
}

void Control::set_font(const Font& font)
{
    m_font = font;
    notify(Property::Font);
}

void Control::set_font_name(std::string name)
{
    m_font.name = std::move(name);
    notify(Property::Font);
}

void Control::set_font_size(float size)
{
    if (size <= 0)
        fail::invalid_property_value();
    m_font.size = size;
    notify(Property::Font);
}

void Control::set_font_bold(bool bold)
{
    m_font.bold = bold;
    notify(Property::Font);
}

void Control::set_mouse_pointer(int pointer)
{
    m_mouse_pointer = pointer;
    notify(Property::MousePointer);
}

bool Control::can_take_focus() const
{
    return takes_focus() && shown() && effectively_enabled();
}

void Control::set_focus()
{
    // The order decides the error: a kind that never takes the focus raises "not supported", while
    // one that is merely hidden or disabled just now raises the invalid call error. Callers that
    // want no error ask can_take_focus first.
    if (!takes_focus())
        fail::not_supported();
    if (!m_form->visible() || !shown() || !effectively_enabled())
        fail::invalid_call();
    m_form->move_focus(*this);
}

bool Control::has_focus() const
{
    return m_form->active_control() == this;
}

void Control::fire_click()
{
    if (on_click)
        on_click();
}

void Control::fire_dbl_click()
{
    if (on_dbl_click)
        on_dbl_click();
}

void Control::fire_mouse(const std::function<void(int, int, Twips, Twips)>& handler, int button, int shift)
{
    // A click made through user_click carries no position, so its handlers receive 0, 0;
    // user_mouse_move passes real coordinates.
    if (handler)
        handler(button, shift, 0, 0);
}

bool Control::user_click(int button, int shift)
{
    if (!shown() || !effectively_enabled())
        return false;
    // The focus moves before the mouse events, so handlers of MouseDown, MouseUp and Click find
    // this control already active. A control that has the focus is not moved to again.
    if (takes_focus() && !has_focus())
        m_form->move_focus(*this);
    fire_mouse(on_mouse_down, button, shift);
    fire_mouse(on_mouse_up, button, shift);
    clicked_by_user(button);
    return true;
}

bool Control::user_dbl_click()
{
    // A double click runs a whole left click first, giving MouseDown, MouseUp, Click, DblClick in
    // that order. When the click is refused, DblClick does not run either.
    if (!user_click())
        return false;
    fire_dbl_click();
    return true;
}

void Control::user_mouse_move(int button, int shift, Twips x, Twips y)
{
    if (!shown() || !effectively_enabled())
        return;
    if (on_mouse_move)
        on_mouse_move(button, shift, x, y);
}

bool Control::user_wheel(int notches)
{
    if (!shown() || !effectively_enabled())
        return false;
    // The control itself gets the first chance, as a combo box with the focus does. What it
    // declines goes outwards from its own handler through its containers, and the first handler
    // found takes all the notches. False tells the caller that nobody used the wheel.
    if (wheel_turned(notches))
        return true;
    for (Control* control = this; control; control = control->container()) {
        if (control->on_mouse_wheel) {
            control->on_mouse_wheel(notches);
            return true;
        }
    }
    return false;
}

// Other buttons run no Click. A check box overrides this to change its value, and Click then
// follows from the change.
void Control::clicked_by_user(int button)
{
    if (button == vbLeftButton)
        fire_click();
}

void Control::drag()
{
    // The form remembers a single source, so a later drag by another control replaces this one.
    m_form->m_drag_source = this;
}

void Control::cancel_drag()
{
    // Clears only its own drag; one begun by another control goes on.
    if (m_form->m_drag_source == this)
        m_form->m_drag_source = nullptr;
}

// Empty defaults, so that a kind overrides just the keys it answers. Key down and key press take
// the code by reference, which lets an override change it for the caller.
void Control::key_down_event(int&, int) { }
void Control::key_press_event(int&) { }
void Control::key_up_event(int, int) { }
void Control::access_key_pressed() { }

void Control::notify(Property property)
{
    m_form->notify(*this, property);
}

}
