/*
 * Runs a window apart from the desktop's own window system: bounds and state, loading and
 * unloading, its controls, the focus and the keys. A form is loaded, shown through the driver and
 * unloaded in that order, and show refuses a form that is not loaded. Observers hear of changes to
 * the form and its controls, while handlers such as on_resize run the program's code. A key passes
 * through dialog_key first, then the handlers, then the control that has the focus. Handlers may
 * move the focus, hide the form or unload it, so many steps look at the state again after calling
 * one.
 */
#include "platform/forms/Form.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Observer.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/Raise.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Utf8Text.h"
#include "platform/forms/Windows.h"
#include "platform/forms/WindowsInternal.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace forms {

namespace {

// Shared by all forms and read at each call, so new metrics count from the next scale_width or
// scale_height on, without a notification.
FrameMetrics g_frame_metrics;

// The US keyboard's keys for punctuation: key code, character, shifted character.
struct PunctuationKey {
    int key_code;
    char plain;
    char shifted;
};
constexpr std::array<PunctuationKey, 11> kPunctuation = { {
    { 186, ';', ':' },
    { 187, '=', '+' },
    { 188, ',', '<' },
    { 189, '-', '_' },
    { 190, '.', '>' },
    { 191, '/', '?' },
    { 192, '`', '~' },
    { 219, '[', '{' },
    { 220, '\\', '|' },
    { 221, ']', '}' },
    { 222, '\'', '"' },
} };
// Indexed by the digit itself, so it starts with the character above 0: Shift+1 reads index 1,
// '!'.
constexpr const char* kShiftedDigits = ")!@#$%^&*(";

// The character (KeyAscii) a key makes, 0 for none.
int character_of(int key_code, int shift)
{
    if (shift & vbAltMask)
        return 0;
    bool shifted = shift & vbShiftMask;
    bool ctrl = shift & vbCtrlMask;
    if (key_code >= 'A' && key_code <= 'Z') {
        // Ctrl with a letter makes a control character: Ctrl+C is 67 - 64 = 3. Without Ctrl, 67 is
        // 'C' with Shift and 67 + 32 = 99, 'c', without.
        if (ctrl)
            return key_code - 64;
        return shifted ? key_code : key_code + 32;
    }
    if (ctrl)
        return 0;
    if (key_code >= '0' && key_code <= '9')
        return shifted ? kShiftedDigits[key_code - '0'] : key_code;
    // These codes give digits whatever Shift says: 101 becomes '0' + 101 - 96, which is '5'.
    if (key_code >= 96 && key_code <= 105)
        return '0' + key_code - 96;
    // For these four the key code is also the character. Tab is left out, so pressing it makes no
    // KeyPress.
    switch (key_code) {
    case vbKeySpace:
    case vbKeyReturn:
    case vbKeyEscape:
    case vbKeyBack:
        return key_code;
    case 106:
        return '*';
    case 107:
        return '+';
    case 109:
        return '-';
    case 110:
        return '.';
    case 111:
        return '/';
    }
    for (const auto& key : kPunctuation)
        if (key.key_code == key_code)
            return shifted ? key.shifted : key.plain;
    return 0;
}

// The key and modifiers that type a character on the US keyboard; key 0
// when no key makes it (the character still arrives by KeyPress).
std::pair<int, int> key_of(int character)
{
    if (character >= 'a' && character <= 'z')
        return { character - 32, 0 };
    if (character >= 'A' && character <= 'Z')
        return { character, vbShiftMask };
    if (character >= '0' && character <= '9')
        return { character, 0 };
    if (character == ' ' || character == vbKeyReturn || character == vbKeyEscape || character == vbKeyBack
        || character == vbKeyTab)
        return { character, 0 };
    // The shifted digits are searched before the punctuation keys, so '*' comes back as the 8 key
    // with Shift, and '+', which is not among them, as key 187 with Shift.
    for (int digit = 0; digit < 10; ++digit)
        if (kShiftedDigits[digit] == character)
            return { '0' + digit, vbShiftMask };
    for (const auto& key : kPunctuation) {
        if (key.plain == character)
            return { key.key_code, 0 };
        if (key.shifted == character)
            return { key.key_code, vbShiftMask };
    }
    return { 0, 0 };
}

// Walks up the chain of containers starting at the control itself, so a control counts as inside
// itself. The focus code relies on this to treat a disabled button and a disabled frame around it
// alike.
bool inside(const Control& control, const Control& container)
{
    for (const Control* c = &control; c; c = c->container())
        if (c == &container)
            return true;
    return false;
}

}

void set_frame_metrics(const FrameMetrics& metrics) { g_frame_metrics = metrics; }
const FrameMetrics& frame_metrics() { return g_frame_metrics; }
Twips fixed_dialog_frame_height() { return g_frame_metrics.caption + 2 * g_frame_metrics.fixed_border; }

// The normal bounds start as a copy of the design bounds, so a form designed in another window
// state has bounds to return to.
Form::Form(const FormDesign& design)
    : m_name(design.name)
    , m_caption(design.caption)
    , m_left(design.left)
    , m_top(design.top)
    , m_width(design.width)
    , m_height(design.height)
    , m_normal_left(design.left)
    , m_normal_top(design.top)
    , m_normal_width(design.width)
    , m_normal_height(design.height)
    , m_window_state(design.window_state)
    , m_border_style(design.border_style)
    , m_control_box(design.control_box)
    , m_min_button(design.min_button)
    , m_max_button(design.max_button)
    , m_show_in_taskbar(design.show_in_taskbar)
    , m_start_up_position(design.start_up_position)
    , m_answers_while_busy(design.answers_while_busy)
    , m_key_preview(design.key_preview)
    , m_back_color(design.back_color.value_or(kButtonFace))
    , m_mouse_pointer(design.mouse_pointer)
    , m_icon(design.icon.empty() ? Picture {} : load_picture(design.icon))
{
}

Form::~Form() = default;

// ---- Properties -------------------------------------------------------------

void Form::set_caption(std::string caption)
{
    m_caption = std::move(caption);
    notify(Property::Caption);
}

// Outside the normal state only the bounds to return to are changed, and nobody is notified;
// set_window_state applies them when the form becomes normal again.
void Form::move(Twips left, Twips top, Twips width, Twips height)
{
    Control::check_size(width);
    Control::check_size(height);
    if (m_window_state != vbNormal) {
        m_normal_left = left;
        m_normal_top = top;
        m_normal_width = width;
        m_normal_height = height;
        return;
    }
    take_bounds(left, top, width, height);
}

// Sets the present bounds in whatever state the window is, and the normal ones too when it is
// normal. Unchanged bounds end here without a notification, which also stops a loop between the
// form and a caller that reports back the bounds it was given.
void Form::take_bounds(Twips left, Twips top, Twips width, Twips height)
{
    Control::check_size(width);
    Control::check_size(height);
    if (m_window_state == vbNormal) {
        m_normal_left = left;
        m_normal_top = top;
        m_normal_width = width;
        m_normal_height = height;
    }
    bool resized = width != m_width || height != m_height;
    if (!resized && left == m_left && top == m_top)
        return;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    notify(Property::Geometry);
    // A mere move, say left from 100 to 200 at the same size, notifies Geometry but runs no Resize
    // handler.
    if (resized)
        resize_event();
}

// The restored bounds are the present ones in the normal state.
void Form::set_left(Twips left) { move(left, m_normal_top, m_normal_width, m_normal_height); }
void Form::set_top(Twips top) { move(m_normal_left, top, m_normal_width, m_normal_height); }
void Form::set_width(Twips width) { move(m_normal_left, m_normal_top, width, m_normal_height); }
void Form::set_height(Twips height) { move(m_normal_left, m_normal_top, m_normal_width, height); }
void Form::move(Twips left, Twips top) { move(left, top, m_normal_width, m_normal_height); }

Twips Form::scale_width() const
{
    Twips border = 0;
    if (m_border_style == vbSizable || m_border_style == vbSizableToolWindow)
        border = g_frame_metrics.sizable_border;
    else if (m_border_style != vbBSNone)
        border = g_frame_metrics.fixed_border;
    // A width of 6000 with a border of 60 leaves 6000 - 2 * 60 = 5880; a window narrower than its
    // borders gives 0, not a negative width.
    return std::max<Twips>(0, m_width - 2 * border);
}

bool Form::min_button() const
{
    // A value set in the design wins, also when it is false; the border style decides only when
    // the design says nothing.
    return m_min_button.value_or(m_border_style == vbSizable || m_border_style == vbFixedSingle);
}

bool Form::max_button() const
{
    return m_max_button.value_or(m_border_style == vbSizable || m_border_style == vbSizableToolWindow);
}

bool Form::has_title_bar() const
{
    return m_border_style != vbBSNone && (!m_caption.empty() || m_control_box);
}

bool Form::has_close_box() const { return m_border_style != vbBSNone && m_control_box; }

// Takes the caption, the menu bar and both borders off the height. With 4000 high, a caption of
// 300, no menu bar and borders of 50 it gives 4000 - 300 - 100 = 3600. A form without a border has
// none of these, so its whole height is returned.
Twips Form::scale_height() const
{
    if (m_border_style == vbBSNone)
        return m_height;
    bool sizable = m_border_style == vbSizable || m_border_style == vbSizableToolWindow;
    bool tool = m_border_style == vbFixedToolWindow || m_border_style == vbSizableToolWindow;
    Twips border = sizable ? g_frame_metrics.sizable_border : g_frame_metrics.fixed_border;
    Twips caption = 0;
    if (has_title_bar())
        caption = tool ? g_frame_metrics.tool_caption : g_frame_metrics.caption;
    const Twips menu_bar = has_menu_bar() ? g_frame_metrics.menu_bar : 0;
    return std::max<Twips>(0, m_height - caption - menu_bar - 2 * border);
}

// Only a visible menu without a container makes a bar, so hiding the last of them makes
// scale_height grow.
bool Form::has_menu_bar() const
{
    return std::any_of(m_controls.begin(), m_controls.end(), [](const Control* control) {
        return control->kind() == ControlKind::Menu && !control->container() && control->visible();
    });
}

void Form::set_window_state(int state)
{
    if (state < vbNormal || state > vbMaximized)
        fail::invalid_property_value();
    if (state == m_window_state)
        return;
    m_window_state = state;
    // Maximizing leaves the normal bounds alone, which is what lets the normal state bring them
    // back. A state that is neither of the two keeps the present size.
    if (state == vbMaximized) {
        m_width = screen().width();
        m_height = screen().height();
    } else if (state == vbNormal) {
        m_left = m_normal_left;
        m_top = m_normal_top;
        m_width = m_normal_width;
        m_height = m_normal_height;
    }
    notify(Property::WindowState);
    notify(Property::Geometry);
    resize_event();
}

void Form::set_back_color(Color color)
{
    m_back_color = color;
    notify(Property::Colors);
}

void Form::set_mouse_pointer(int pointer)
{
    m_mouse_pointer = pointer;
    notify(Property::MousePointer);
}

void Form::set_icon(Picture icon)
{
    m_icon = std::move(icon);
    notify(Property::Picture);
}

void Form::set_top_most(bool on)
{
    m_top_most = on;
    notify(Property::TopMost);
    // A hidden form only remembers the wish; show passes it to the driver once the window is
    // there.
    if (m_visible)
        driver().set_top_most(*this, on);
}

void Form::resize_event()
{
    // Before load and after unload the size may change without the handler running on a form that
    // is not ready for it.
    if (m_loaded && on_resize)
        on_resize();
}

// ---- Life cycle ------------------------------------------------------------

void Form::load()
{
    // Set before the controls are told, so a control added meanwhile gets its window_loaded from
    // notify_added. The loop runs over a copy that lacks the new control, so it is not told twice,
    // and the list may change under it.
    m_loaded = true;
    for (Control* control : std::vector<Control*>(m_controls))
        control->window_loaded();
    if (on_load)
        on_load();
}

// Shows the window, gives it the focus and, for a modal one, stays in the driver's loop until that
// returns. Showing a visible form again without modality only activates it; asking for it modally
// raises error 400.
void Form::show(Modal modal)
{
    if (!m_loaded)
        throw std::logic_error("window " + m_name + " is unloaded; reach it through forms::instance");
    if (modal == Modal::Yes && m_visible)
        vb::raise(400, "Form already displayed; can't show modally");
    if (!m_visible) {
        m_visible = true;
        // The driver shows a modal window modal at once: a window shown and
        // then hidden to be shown again may be lost by the window manager.
        m_modal = modal == Modal::Yes;
        notify(Property::Visible);
        driver().form_shown(*this);
        if (m_top_most)
            driver().set_top_most(*this, true);
        // Resize runs once at the first showing even though no bounds changed, so a handler that
        // lays out the controls has run before the window is used. Later showings skip it.
        if (!m_shown_once) {
            m_shown_once = true;
            resize_event();
        }
    }
    detail::activate(*this);
    if (!m_active_control && m_visible)
        focus_first();
    // The handlers run above may have hidden or unloaded the form, and a modal loop must not start
    // for such a window.
    if (modal == Modal::No || !m_visible || !m_loaded)
        return;
    // Set again because a handler may have hidden the form and shown it without modality in
    // between, which clears the flag.
    m_modal = true;
    user_wait_begins(name());
    driver().run_modal(*this);
    m_modal = false;
}

// The form stays loaded, with its controls and their contents, and show can bring it back.
void Form::hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    m_modal = false;
    notify(Property::Visible);
    driver().form_hidden(*this);
    detail::deactivate(*this);
}

void Form::set_visible(bool visible)
{
    if (visible)
        show();
    else
        hide();
}

bool Form::unload()
{
    return unload_for(vbFormCode);
}

bool Form::close_by_user()
{
    // A window manager puts a close button on every window and binds a key
    // to it, whatever the window asks for. A window designed without one is
    // left only through its own commands, which may refuse (a template
    // being edited) or must run first (the administration window reloading
    // its options): its state stays as it is.
    if (!has_close_box())
        return false;
    return unload_for(vbFormControlMenu);
}

// QueryUnload with the reason, then Unload; either may cancel.
bool Form::unload_for(int unload_mode)
{
    // A form already on its way out is refused, so a control that asks for an unload from its
    // window_unloading does not start a second one.
    if (!m_loaded || m_unloading)
        return false;
    // Both handlers get the same variable by reference, and any value other than 0 stops the
    // unload with the form still loaded. Unload runs only if QueryUnload let it through.
    int cancel = 0;
    if (on_query_unload)
        on_query_unload(cancel, unload_mode);
    if (cancel != 0)
        return false;
    if (on_unload)
        on_unload(cancel);
    if (cancel != 0)
        return false;
    finish_unload();
    return true;
}

// The point of no return: no handler can cancel any more. Controls are told first, while the form
// still counts as loaded, and can let go of what they hold, as a FlexGrid does with its cells.
// Terminate runs last, after the driver has dropped the window.
void Form::finish_unload()
{
    m_unloading = true;
    for (Control* control : std::vector<Control*>(m_controls))
        control->window_unloading();
    // Kept before the flags are cleared, as the steps below still depend on them.
    bool was_shown = m_shown_once;
    bool was_visible = m_visible;
    m_visible = false;
    m_modal = false;
    m_loaded = false;
    if (was_visible)
        notify(Property::Visible);
    // Asks whether the form was ever shown, not whether it is visible now, because a hidden form
    // is still known to the driver. One that was loaded but never shown was not announced to it.
    if (was_shown)
        driver().form_unloaded(*this);
    detail::deactivate(*this);
    detail::retire(*this);
    if (on_terminate)
        on_terminate();
}

// ---- Controls --------------------------------------------------------------

void Form::prepare(Design& design)
{
    if (design.name.empty())
        throw std::logic_error("a control of " + m_name + " has no name");
    if (design.container
        && (!design.container->is_container() || &design.container->form() != this))
        throw std::logic_error(design.name + ": its container is not a container of " + m_name);
    if (find(design.name, design.index))
        throw std::logic_error(m_name + " declares " + design.name + " twice");
    if (design.tab_index < 0)
        design.tab_index = m_next_tab_index;
    // The next free index stays above every index seen: after an explicit 10 the next control
    // without one gets 11, while an explicit 2 after that changes nothing.
    m_next_tab_index = std::max(m_next_tab_index, design.tab_index + 1);
}

// Ownership goes to m_owned; the other two hold plain pointers for walking and for lookup by
// index, so all three have to be filled together.
void Form::adopt(std::unique_ptr<Control> control)
{
    m_controls.push_back(control.get());
    m_by_index.emplace(control->index(), control.get());
    m_owned.push_back(std::move(control));
}

void Form::notify_added(Control& control)
{
    for (Observer* observer : std::vector<Observer*>(m_observers))
        observer->control_added(control);
    // A control added before load is told by load itself, one added later has to be told here.
    if (m_loaded)
        control.window_loaded();
}

// Takes a control out of use but leaves it in m_owned, so pointers held by a running handler or by
// a copied list stay valid. The focus is moved away first, while the control still has its place
// in the lists.
void Form::retire(Control& control)
{
    control_lost_ability(control);
    if (m_active_control == &control)
        m_active_control = nullptr;
    if (m_focus_pending == &control)
        m_focus_pending = nullptr;
    // control_lost_ability may just have noted this control as the one to get the focus back, and
    // a retired control must never get it.
    if (m_focus_lender == &control || m_focus_lent_to == &control)
        forget_focus_loan();
    if (m_drag_source == &control)
        m_drag_source = nullptr;
    if (m_default_button == &control)
        m_default_button = nullptr;
    if (m_cancel_button == &control)
        m_cancel_button = nullptr;
    control.window_unloading();
    std::erase(m_controls, &control);
    // Controls share index values, so the entry is found by its pointer among those with the same
    // index. The loop ends at the erase, which makes the iterator invalid.
    auto [first, last] = m_by_index.equal_range(control.index());
    for (auto it = first; it != last; ++it)
        if (it->second == &control) {
            m_by_index.erase(it);
            break;
        }
    for (Observer* observer : std::vector<Observer*>(m_observers))
        observer->control_removed(control);
}

Control* Form::find(std::string_view name, int index) const
{
    auto [first, last] = m_by_index.equal_range(index);
    for (auto it = first; it != last; ++it)
        if (equal_names(it->second->name(), name))
            return it->second;
    return nullptr;
}

bool Form::equal_names(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The cast matters for bytes above 127: as a negative char they would be outside what tolower
    // accepts.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<Control*> Form::tab_order() const
{
    std::vector<Control*> order;
    for (Control* control : m_controls)
        if (control->takes_focus())
            order.push_back(control);
    // Stable, so controls with equal tab indexes keep the order in which they were added.
    std::stable_sort(order.begin(), order.end(),
        [](const Control* a, const Control* b) { return a->tab_index() < b->tab_index(); });
    return order;
}

void Form::set_default_button(CommandButton* button)
{
    m_default_button = button;
}

void Form::set_cancel_button(CommandButton* button)
{
    m_cancel_button = button;
}

// ---- Focus -----------------------------------------------------------------

void Form::move_focus(Control& target)
{
    if (m_active_control == &target)
        return;
    if (active_form() != this && m_visible)
        detail::activate(*this);
    // Focus sent to any other control ends the loan, so the lender does not pull it back later.
    if (&target != m_focus_lent_to)
        forget_focus_loan();
    Control* old = m_active_control;
    // A control whose GotFocus has not run yet (a LostFocus handler moved
    // the focus on before it) never had the focus, so it loses nothing.
    if (old == m_focus_pending)
        old = nullptr;
    m_active_control = &target;
    m_focus_pending = &target;
    for (Observer* observer : std::vector<Observer*>(m_observers))
        observer->focus_changed(*this, &target);
    if (old && old->on_lost_focus)
        old->on_lost_focus();
    if (m_active_control != &target)
        return; // the LostFocus handler sent the focus elsewhere
    m_focus_pending = nullptr;
    if (target.on_got_focus)
        target.on_got_focus();
}

void Form::focus_first()
{
    for (Control* control : tab_order()) {
        if (is_tab_stop(*control)) {
            move_focus(*control);
            return;
        }
    }
}

// An option group is one stop, on its chosen option.
bool Form::is_tab_stop(const Control& control) const
{
    if (!control.takes_tab())
        return false;
    const auto* option = dynamic_cast<const OptionButton*>(&control);
    return !option || option->group_tab_stop() == option;
}

// Goes once round the tab order and gives null when no other stop is found. It only searches; the
// callers move the focus.
Control* Form::next_tab_stop(bool backwards) const
{
    std::vector<Control*> order = tab_order();
    if (order.empty())
        return nullptr;
    if (backwards)
        std::reverse(order.begin(), order.end());
    auto current = std::find(order.begin(), order.end(), m_active_control);
    // With no active control in the order the search starts from the last place, so its first step
    // wraps to the front: of 4 entries, (3 + 1) % 4 = 0. Backwards, the list is already reversed
    // and the front is the last stop.
    std::size_t start = current == order.end() ? order.size() - 1 : static_cast<std::size_t>(current - order.begin());
    for (std::size_t step = 1; step <= order.size(); ++step) {
        Control* candidate = order[(start + step) % order.size()];
        if (candidate == m_active_control)
            break;
        // Tab leaves the group the focus is in, also from an option that
        // code gave the focus without choosing it.
        if (in_one_option_group(*candidate, m_active_control))
            continue;
        if (is_tab_stop(*candidate))
            return candidate;
    }
    return nullptr;
}

bool Form::tab_move(bool backwards)
{
    Control* next = next_tab_stop(backwards);
    if (!next)
        return false;
    move_focus(*next);
    return true;
}

// Sorts all the controls, not just those in tab_order, because the one given may be unable to take
// the focus and still has a place to start from. Unlike Tab it does not wrap round at the end.
void Form::focus_after(Control& control)
{
    std::vector<Control*> order;
    for (Control* c : m_controls)
        order.push_back(c);
    std::stable_sort(order.begin(), order.end(),
        [](const Control* a, const Control* b) { return a->tab_index() < b->tab_index(); });
    auto it = std::find(order.begin(), order.end(), &control);
    if (it == order.end())
        return;
    for (++it; it != order.end(); ++it) {
        if ((*it)->can_take_focus()) {
            move_focus(**it);
            return;
        }
    }
}

// The focus leaves a control that can no longer take it for the next tab
// stop, and comes back once the control can take it again, as the desktop
// keeps it on a control disabled for a while: a button that starts work
// and is disabled while it runs has the focus again when the work is done.
void Form::control_lost_ability(Control& control)
{
    if (!m_active_control || !inside(*m_active_control, control))
        return;
    // A hidden window just drops its active control without running handlers; show picks a first
    // one again.
    if (!m_visible) {
        m_active_control = nullptr;
        return;
    }
    // Loans are not chained: if A lent the focus to B and B is now disabled too, A remains the
    // lender and gets it back, not B. It is kept in a local because move_focus forgets the loan.
    Control* lender = m_focus_lender ? m_focus_lender : m_active_control;
    if (Control* next = next_tab_stop(false)) {
        Control& stop = focus_stop_of(*next);
        move_focus(stop);
        // Noted only if the focus really arrived; a handler that sent it elsewhere has made its
        // own choice.
        if (m_active_control == &stop) {
            m_focus_lender = lender;
            m_focus_lent_to = &stop;
        }
        return;
    }
    // With no other stop the focus rests nowhere. The active control is cleared before LostFocus
    // runs, so the handler does not find the old one still active.
    Control* old = m_active_control;
    m_active_control = nullptr;
    m_focus_lender = lender; // lent to no control
    m_focus_lent_to = nullptr;
    for (Observer* observer : std::vector<Observer*>(m_observers))
        observer->focus_changed(*this, nullptr);
    if (old->on_lost_focus)
        old->on_lost_focus();
}

void Form::control_regained_ability(Control& control)
{
    if (!m_focus_lender || !inside(*m_focus_lender, control))
        return;
    // The focus returns only if it still is where it was lent. When it was lent to no control,
    // both pointers are null and count as equal.
    if (m_active_control != m_focus_lent_to || !m_visible) {
        forget_focus_loan();
        return;
    }
    if (!m_focus_lender->can_take_focus())
        return; // held by another container still
    // Taken before the loan is forgotten, as that clears the pointer it comes from.
    Control& lender = focus_stop_of(*m_focus_lender);
    forget_focus_loan();
    move_focus(lender);
}

void Form::forget_focus_loan()
{
    m_focus_lender = nullptr;
    m_focus_lent_to = nullptr;
}

// An option button stands for its group: the focus the window moves itself
// goes to the group's chosen option, so that a key does not change the
// choice unseen.
Control& Form::focus_stop_of(Control& control) const
{
    const auto* option = dynamic_cast<const OptionButton*>(&control);
    OptionButton* stop = option ? option->group_tab_stop() : nullptr;
    return stop ? *stop : control;
}

bool Form::in_one_option_group(const Control& control, const Control* other)
{
    return other && other != &control && control.kind() == ControlKind::OptionButton
        && other->kind() == ControlKind::OptionButton && other->container() == control.container();
}

// ---- Keys ------------------------------------------------------------------

void Form::press_key(int key_code, int shift)
{
    key_stroke(key_code, shift, character_of(key_code, shift));
}

// Turns each character into the key that types it: 'A' becomes key 65 with Shift and KeyPress 65,
// and a line feed becomes Return. Tab goes through press_key, which makes no character for it, so
// a tab in the text moves the focus instead of being typed.
void Form::type_text(std::string_view text)
{
    while (!text.empty()) {
        std::size_t bytes = 0;
        int character = utf8::to_ansi(text, bytes);
        text.remove_prefix(bytes);
        if (character == '\n')
            character = vbKeyReturn;
        auto [key_code, shift] = key_of(character);
        if (key_code == vbKeyTab) {
            press_key(vbKeyTab, 0);
            continue;
        }
        key_stroke(key_code, shift, character);
    }
}

// Sends one key through KeyDown, KeyPress and KeyUp. At each stage the form's handler comes first,
// if key preview is on or no control has the focus, then the control's handler, then the control
// itself. Handlers get the code by reference, and a 0 keeps it from those after them in that
// stage.
void Form::key_stroke(int key_code, int shift, int key_ascii)
{
    // Keys sent from outside (accessibility and test tools) can name any
    // window; only a shown one acts on them, or a Return would press the
    // default button of a window nobody sees.
    if (!m_loaded || !m_visible)
        return;
    if (dialog_key(key_code, shift))
        return;
    Control* target = m_active_control;
    bool to_window = m_key_preview || !target;
    int code = key_code;
    int modifiers = shift;
    if (to_window && on_key_down)
        on_key_down(code, modifiers);
    if (target && code != 0 && target->on_key_down)
        target->on_key_down(code, modifiers);
    // KeyDown may have unloaded the form, and then neither the control nor the later stages may
    // see the key.
    if (!m_loaded)
        return;
    if (code != 0 && (shift & vbAltMask))
        access_key(code);
    else if (target && code != 0)
        target->key_down_event(code, shift);

    // Starts from the character, not from the code, so a KeyDown handler that sets its code to 0
    // does not hold back KeyPress.
    int ascii = key_ascii;
    if (ascii != 0 && m_loaded) {
        if (to_window && on_key_press)
            on_key_press(ascii);
        if (target && ascii != 0 && target->on_key_press)
            target->on_key_press(ascii);
        if (target && ascii != 0 && m_loaded)
            target->key_press_event(ascii);
    }

    // A character that no key makes has only its KeyPress.
    if (!m_loaded || key_code == 0)
        return;
    // Read afresh: KeyUp goes to the control that has the focus now, which the earlier handlers
    // may have changed.
    Control* up_target = m_active_control;
    code = key_code;
    modifiers = shift;
    if ((m_key_preview || !up_target) && on_key_up)
        on_key_up(code, modifiers);
    if (up_target && code != 0 && up_target->on_key_up)
        up_target->on_key_up(code, modifiers);
    if (up_target && code != 0 && m_loaded)
        up_target->key_up_event(code, shift);
}

// Tab moves the focus; Enter clicks the focused or the default button, Esc
// the cancel button. These keys never reach the KeyDown handlers then.
bool Form::dialog_key(int key_code, int shift)
{
    // Returns what tab_move found: with no other stop Tab counts as unhandled and goes on to the
    // handlers like any other key.
    if (key_code == vbKeyTab && !(shift & (vbCtrlMask | vbAltMask)))
        return tab_move(shift & vbShiftMask);
    if (shift != 0)
        return false;
    if (key_code == vbKeyReturn) {
        if (auto* focused = dynamic_cast<CommandButton*>(m_active_control)) {
            focused->fire_click();
            return true;
        }
        // A hidden or disabled default button does not take the key, which then reaches the
        // handlers as an ordinary Return.
        if (m_default_button && m_default_button->shown() && m_default_button->effectively_enabled()) {
            m_default_button->fire_click();
            return true;
        }
        return false;
    }
    if (key_code == vbKeyEscape && m_cancel_button && m_cancel_button->shown()
        && m_cancel_button->effectively_enabled()) {
        m_cancel_button->fire_click();
        return true;
    }
    return false;
}

// When several controls share an access key, the first usable one in tab order gets it, and hidden
// or disabled ones are passed over.
bool Form::access_key(int key_code)
{
    std::vector<Control*> order(m_controls);
    std::stable_sort(order.begin(), order.end(),
        [](const Control* a, const Control* b) { return a->tab_index() < b->tab_index(); });
    for (Control* control : order) {
        if (control->access_key() == key_code && control->shown() && control->effectively_enabled()) {
            control->access_key_pressed();
            return true;
        }
    }
    return false;
}

// ---- Drag, menus, observers -------------------------------------------------

bool Form::drop_on(Control& target, Twips x, Twips y)
{
    Control* source = m_drag_source;
    if (!source)
        return false;
    // Cleared before the handler runs, so it may start another drag without losing it here. The
    // drop counts as done even if the target has no handler.
    m_drag_source = nullptr;
    if (target.on_drag_drop)
        target.on_drag_drop(*source, x, y);
    return true;
}

void Form::popup_menu(Menu& menu)
{
    user_wait_begins(menu.name());
    Menu* chosen = driver().popup_menu(*this, menu);
    // The driver may give null when nothing was chosen; a separator or a disabled entry is treated
    // the same way.
    if (chosen && !chosen->is_separator() && chosen->effectively_enabled())
        chosen->fire_click();
}

void Form::add_observer(Observer& observer)
{
    m_observers.push_back(&observer);
}

void Form::remove_observer(Observer& observer)
{
    std::erase(m_observers, &observer);
}

void Form::notify(Control& control, Property property)
{
    // Loops over a copy, so an observer may add or remove observers while it is called. Such a
    // change counts from the next notification: one removed during the round is still called in it
    // and has to live until it ends.
    for (Observer* observer : std::vector<Observer*>(m_observers))
        observer->property_changed(control, property);
}

void Form::notify(Property property)
{
    for (Observer* observer : std::vector<Observer*>(m_observers))
        observer->form_changed(*this, property);
}

}
