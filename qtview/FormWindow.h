#pragma once

#include "platform/forms/Observer.h"

#include <QSize>
#include <QTimer>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>
#include <map>
#include <optional>
#include <vector>

class QKeyEvent;
class QMenuBar;

namespace forms {
class Control;
class Form;
}

namespace qtview {

class ControlView;
class MenuBar;

// The top-level window of one form: its client area holds one view per
// control at the control's converted position, its menu bar the form's
// menus. It mirrors the model through the Observer hook and hands what a
// person does to the model: keys go through the model's own key pipeline,
// the close box asks QueryUnload, resizing runs Resize.
class FormWindow : public QWidget, public forms::Observer {
public:
    explicit FormWindow(forms::Form& form);
    ~FormWindow() override;

    forms::Form& form() const { return *m_form; }
    QWidget* client_area() const { return m_client; }
    // Where a control of `container` (nullptr: the window) is placed.
    QWidget* client_for(const forms::Control* container) const;
    ControlView* view_of(const forms::Control& control) const;
    ControlView* view_at(QPoint global) const;

    // The model showed or hid the window.
    void show_from_model();
    void hide_from_model();
    // Maps the window anew, as the model still shows it.
    void show_again();
    void set_top_most(bool on);
    // A modal window shown while a window is kept on top comes above that
    // window as long as it is shown, so that no window kept on top covers
    // its buttons, whether or not the form itself is on top.
    void stay_above_windows_kept_on_top(bool on);
    // Whether the form keeps the window on top of the others, shown.
    bool kept_on_top() const;
    // The form unloaded: the window stops listening and goes.
    void detach();
    bool detached() const { return m_detached; }
    // The window goes once none of its events is being handled any more
    // (at once when none is): a handler of the window may still run under
    // the unload, letting events run, and Qt carries on with that handler's
    // event on the window once it returns.
    void go();
    bool handling_events() const { return m_events_in_hand > 0; }
    // An event of the window or of one of its widgets begins or ends being
    // handled (ProgramApplication counts them).
    void event_begins() { ++m_events_in_hand; }
    void event_ends();

    // A key a person pressed in this window, run through the model.
    void key_pressed(QKeyEvent& event);
    // Whether the window system should handle the key itself (a menu's access key).
    bool leaves_key_to_window_system(const QKeyEvent& event) const;
    // Gives Qt's focus to the model's active control (kept as the window's
    // own while another window is active); once the current event is done.
    void apply_focus();
    void sync_focus_soon();

    // Dragging a control (started by the model) over and onto another one.
    void drag_over(QPoint global);
    void end_drag(QPoint global);

    // forms::Observer
    void property_changed(forms::Control& control, forms::Property property) override;
    void form_changed(forms::Form& form, forms::Property property) override;
    void control_added(forms::Control& control) override;
    void control_removed(forms::Control& control) override;
    void focus_changed(forms::Form& form, forms::Control* now_active) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void add_view(forms::Control& control);
    void stack_views();
    void stack_loaded_view(ControlView& view);
    void apply_geometry();
    bool restored_as_it_was(bool normal);
    QSize restored_size() const;
    void apply_window_flags();
    bool offers_minimise() const;
    bool offers_maximise() const;
    bool refuse_state_not_offered();
    bool holds_refused_state();
    void end_refusal();
    void note_normal_geometry();
    bool keeps_its_edges() const;
    bool in_normal_state() const;
    bool undo_edge_drag();
    void free_size();
    void give_back_restored_size();
    void end_edge_hold();
    void size_to_model();
    void window_state_to_model();
    void apply_colors();
    void apply_caption_and_icon();
    void apply_pointer();
    void show_blocked(bool blocked);
    void apply_window_state();
    void place_start_up_position();
    void layout_children();
    int menu_height() const;
    forms::Control* control_at(QPoint global) const;

    // First: the window's children, made below, already send it events.
    int m_events_in_hand = 0;
    bool m_going = false;
    forms::Form* m_form;
    QMenuBar* m_menu_bar;
    MenuBar* m_menus;
    QWidget* m_client;
    std::vector<ControlView*> m_views; // in creation order
    std::map<const forms::Control*, ControlView*> m_by_control;
    std::map<const QWidget*, ControlView*> m_by_widget;
    forms::Control* m_drag_target = nullptr;
    QSize m_set_size;
    QSize m_normal_size; // of a window that keeps its edges
    QTimer m_edge_hold; // while an edge drag goes on
    QTimer m_restore_check; // until a restored window has its size back
    QTimer m_refusal_hold; // while the window system may still act on a refused state
    QPoint m_set_position;
    QPoint m_client_position; // the client area's, last taken in the normal state
    QRect m_normal_geometry; // the client area's, in the normal state the program knows
    // The form's bounds in the normal state, noted as it left that state.
    using NormalBounds = std::array<forms::Twips, 4>;
    std::optional<NormalBounds> m_left_normal_with;
    int m_mirroring = 0;
    bool m_detached = false;
    bool m_shown_once = false;
    bool m_refusing = false; // a state not offered is being undone
    bool m_above_kept_on_top = false; // on top for a modal showing
};

}
