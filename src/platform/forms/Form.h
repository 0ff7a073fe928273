#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/Design.h"
#include "platform/forms/Picture.h"
#include "platform/forms/Types.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class CommandButton;
class Menu;
class Observer;
template<typename T>
class ControlArray;

// QueryUnload's UnloadMode.
constexpr int vbFormControlMenu = 0; // the user closed the window
constexpr int vbFormCode = 1;        // Unload from code
constexpr int vbAppWindows = 2;
constexpr int vbAppTaskManager = 3;

// WindowState.
constexpr int vbNormal = 0;
constexpr int vbMinimized = 1;
constexpr int vbMaximized = 2;

// BorderStyle of a window.
constexpr int vbBSNone = 0;
constexpr int vbFixedSingle = 1;
constexpr int vbSizable = 2;
constexpr int vbFixedDialog = 3;
constexpr int vbFixedToolWindow = 4;
constexpr int vbSizableToolWindow = 5;

// The design values of a window.
struct FormDesign {
    std::string name {};
    std::string caption {};
    Twips left = 0;
    Twips top = 0;
    Twips width = 4800;  // outer size, frame included
    Twips height = 3600;
    int border_style = vbSizable;
    bool key_preview = false;
    // The title bar's buttons. Without the control box there are none: no
    // close, minimise or maximise button. Minimise and maximise unset, as the
    // border gives them: a sizable window offers both, a fixed single one
    // minimise only, a fixed dialog or tool window neither. A fixed window
    // that offers maximise is maximised and restored, but its edges cannot
    // be dragged.
    bool control_box = true;
    std::optional<bool> min_button {};
    std::optional<bool> max_button {};
    bool show_in_taskbar = true;
    std::optional<Color> back_color {};
    int window_state = vbNormal;
    int start_up_position = 0; // 0 manual, 1 centre owner, 2 centre screen
    int mouse_pointer = vbDefault;
    std::string icon {};          // picture file
    // The one window the user can still reach while long work holds off
    // every other click and key (DoEventsWhileBusy): a notice whose button
    // stops the work.
    bool answers_while_busy = false;
};

// The frame around a window's client area, per border style, in twips.
// ScaleWidth and ScaleHeight are the outer size less these. Configurable,
// because layout rules measure against the client area.
struct FrameMetrics {
    Twips sizable_border = 60;  // each side
    Twips fixed_border = 45;
    Twips caption = 285; // with the fixed border: a frame of 90 x 375
    Twips tool_caption = 255;
    Twips menu_bar = 285; // one line of menus, under the caption
};
void set_frame_metrics(const FrameMetrics& metrics);
const FrameMetrics& frame_metrics();
// What a fixed dialog's frame adds to the height of its client area: its
// caption and its border above and below. Windows whose design height is
// the client area they lay out add it.
Twips fixed_dialog_frame_height();

// Base of every window. A window is data: its controls are named members of
// the derived class, created with their design values in one place:
//
//   class frmRename : public forms::Form {
//   public:
//       frmRename() : Form({.name = "frmRename", .caption = "Rename Item", ...}) { }
//       TextBox& Text1 = add<TextBox>({.name = "Text1", .left = 120, ...});
//       CommandButton& Command1 = add<CommandButton>({.name = "Command1", .default_button = true});
//   };
//
// There is one instance per window class, reached through forms::instance<T>()
// (Windows.h), which loads it on first touch. Unloading ends that instance;
// the next touch loads a new one in its design state.
class Form {
public:
    explicit Form(const FormDesign& design);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& caption() const { return m_caption; }
    void set_caption(std::string caption);

    // Outer geometry in twips; changing the size of a loaded window runs Resize.
    Twips left() const { return m_left; }
    Twips top() const { return m_top; }
    Twips width() const { return m_width; }
    Twips height() const { return m_height; }
    void set_left(Twips left);
    void set_top(Twips top);
    void set_width(Twips width);
    void set_height(Twips height);
    // A maximised or minimised window keeps its bounds: the ones given are
    // those it is restored to.
    void move(Twips left, Twips top);
    void move(Twips left, Twips top, Twips width, Twips height);
    // The bounds the window system gave the window (a person moved,
    // maximised or restored it); in any state they are its present ones.
    void take_bounds(Twips left, Twips top, Twips width, Twips height);
    // The bounds the window is restored to; in the normal state, its own.
    Twips restored_left() const { return m_normal_left; }
    Twips restored_top() const { return m_normal_top; }
    Twips restored_width() const { return m_normal_width; }
    Twips restored_height() const { return m_normal_height; }
    // The client area: the outer size less the frame, and less the menu bar
    // where the window shows one.
    Twips scale_width() const;
    Twips scale_height() const;
    bool has_menu_bar() const;
    // A window without a caption and without a control box has no title bar,
    // only its border: a notice drawn on a black panel keeps all its height.
    bool has_title_bar() const;
    // The close box comes with the control box, on a window with a border.
    bool has_close_box() const;

    int window_state() const { return m_window_state; }
    void set_window_state(int state); // runs Resize
    int border_style() const { return m_border_style; }
    bool control_box() const { return m_control_box; }
    bool min_button() const;
    bool max_button() const;
    bool show_in_taskbar() const { return m_show_in_taskbar; }
    int start_up_position() const { return m_start_up_position; }
    // Before the window is first shown: 0 opens it where its bounds put it.
    void set_start_up_position(int position) { m_start_up_position = position; }
    bool answers_while_busy() const { return m_answers_while_busy; }
    // A window whose own long work the user may end by closing it answers
    // while that work runs; the notice of the work then stands beside it
    // rather than blocking it.
    void set_answers_while_busy(bool on) { m_answers_while_busy = on; }

    bool key_preview() const { return m_key_preview; }
    void set_key_preview(bool on) { m_key_preview = on; }
    Color back_color() const { return m_back_color; }
    void set_back_color(Color color);
    int mouse_pointer() const { return m_mouse_pointer; }
    void set_mouse_pointer(int pointer);
    const Picture& icon() const { return m_icon; }
    void set_icon(Picture icon);
    bool top_most() const { return m_top_most; }
    void set_top_most(bool on);

    // Life cycle.
    bool loaded() const { return m_loaded; }
    bool visible() const { return m_visible; }
    bool shown_modal() const { return m_modal; }
    // Shows the window. A modal show returns when the window hides or
    // unloads; showing a visible window modally raises error 400.
    void show(Modal modal = Modal::No);
    void hide();
    void set_visible(bool visible);
    // Runs QueryUnload (vbFormCode) and Unload; either may cancel. Returns
    // whether the window unloaded.
    bool unload();

    // Controls, live ones in declaration order.
    const std::vector<Control*>& controls() const { return m_controls; }
    Control* find(std::string_view name, int index = -1) const;
    Control* active_control() const { return m_active_control; }
    CommandButton* default_button() const { return m_default_button; }
    CommandButton* cancel_button() const { return m_cancel_button; }
    // Controls that can take the focus, in tab order (TabIndex, then
    // declaration order).
    std::vector<Control*> tab_order() const;
    // Where Tab (Shift+Tab when `backwards`) takes the focus from the active
    // control; nullptr when no other control stops it.
    Control* next_tab_stop(bool backwards = false) const;
    // Whether Tab stops at the control: it takes the focus and shows it, and
    // an option button only as its group's stop (OptionButton.h).
    bool is_tab_stop(const Control& control) const;
    // Gives the focus to the first control after `control` in tab order that
    // can take it (what a label's access key does).
    void focus_after(Control& control);

    // Events.
    std::function<void()> on_load;
    std::function<void()> on_activate;
    // The person switched to the window (from another program or another
    // window) while the program waited for them, whether or not it was the
    // program's active window already: what Activate does not tell, since
    // the model sees no other program's windows.
    std::function<void()> on_window_activated;
    std::function<void()> on_deactivate;
    std::function<void()> on_resize;
    std::function<void(int& cancel, int unload_mode)> on_query_unload;
    std::function<void(int& cancel)> on_unload;
    std::function<void()> on_terminate;
    std::function<void(int& key_code, int& shift)> on_key_down;
    std::function<void(int& key_code, int& shift)> on_key_up;
    std::function<void(int& key_ascii)> on_key_press;

    // What a person does. press_key runs the whole key pipeline for one
    // key: Tab, Enter for the default button, Esc for the cancel button, the
    // window's KeyDown when it previews keys, the focused control's KeyDown,
    // Alt+access key, standard processing, KeyPress (for keys that make a
    // character) and KeyUp. type_text presses the keys of each character.
    void press_key(int key_code, int shift = 0);
    void type_text(std::string_view text);
    // The window's close box: QueryUnload with vbFormControlMenu, then
    // Unload. A window without the close box refuses a close that the
    // window system offers anyway: nothing runs.
    bool close_by_user();
    // Ends a drag started by Control::drag on `target`; false when no drag.
    bool drop_on(Control& target, Twips x = 0, Twips y = 0);
    Control* dragging() const { return m_drag_source; }
    // Shows a pop-up menu and runs the Click of the entry the user chooses.
    void popup_menu(Menu& menu);

    // Observers (the renderer).
    void add_observer(Observer& observer);
    void remove_observer(Observer& observer);

protected:
    // Declares one control with its design values.
    template<typename T>
    T& add(Design design)
    {
        prepare(design);
        auto control = std::make_unique<T>(*this, design);
        T& result = *control;
        adopt(std::move(control));
        return result;
    }
    // Declares a control array; its members are added through the array.
    template<typename T>
    ControlArray<T>& add_array(std::string name);

private:
    friend class Control;
    friend class CommandButton;
    friend class Timer;
    template<typename T>
    friend class ControlArray;
    friend struct WindowsAccess;

    void prepare(Design& design);
    void adopt(std::unique_ptr<Control> control);
    void retire(Control& control);
    void notify_added(Control& control);

    // Called by Control.
    void notify(Control& control, Property property);
    void notify(Property property);
    void move_focus(Control& target);
    void control_lost_ability(Control& control);
    void control_regained_ability(Control& control);
    void set_default_button(CommandButton* button);
    void set_cancel_button(CommandButton* button);

    bool unload_for(int unload_mode);

    // Called by the window registry.
    void load();
    void finish_unload();

    void key_stroke(int key_code, int shift, int key_ascii);
    static bool equal_names(std::string_view a, std::string_view b);
    void resize_event();
    void focus_first();
    Control& focus_stop_of(Control& control) const;
    static bool in_one_option_group(const Control& control, const Control* other);
    void forget_focus_loan();
    bool tab_move(bool backwards);
    bool dialog_key(int key_code, int shift);
    bool access_key(int key_code);

    std::string m_name;
    std::string m_caption;
    Twips m_left;
    Twips m_top;
    Twips m_width;
    Twips m_height;
    // Where the window is restored to from maximised or minimised.
    Twips m_normal_left;
    Twips m_normal_top;
    Twips m_normal_width;
    Twips m_normal_height;
    int m_window_state;
    int m_border_style;
    bool m_control_box;
    std::optional<bool> m_min_button;
    std::optional<bool> m_max_button;
    bool m_show_in_taskbar;
    int m_start_up_position;
    bool m_answers_while_busy;
    bool m_key_preview;
    Color m_back_color;
    int m_mouse_pointer;
    Picture m_icon;
    bool m_top_most = false;

    bool m_loaded = false;
    bool m_visible = false;
    bool m_modal = false;
    bool m_shown_once = false;
    bool m_unloading = false;
    Control* m_active_control = nullptr;
    Control* m_focus_pending = nullptr;
    // The control that lost the focus by being disabled or hidden from
    // code, and the one that took it in its place: the focus goes back as
    // soon as the control can take it, unless it moved on meanwhile.
    Control* m_focus_lender = nullptr;
    Control* m_focus_lent_to = nullptr;
    Control* m_drag_source = nullptr;
    CommandButton* m_default_button = nullptr;
    CommandButton* m_cancel_button = nullptr;

    std::vector<std::unique_ptr<Control>> m_owned;
    std::vector<Control*> m_controls;
    // The controls by index, so that finding an array member among
    // thousands loaded at run time does not go through them all.
    std::multimap<int, Control*> m_by_index;
    std::vector<std::shared_ptr<void>> m_arrays;
    std::vector<Observer*> m_observers;
    int m_next_tab_index = 0;
};

}
