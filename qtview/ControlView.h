#pragma once

#include "platform/forms/Types.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QWheelEvent;

namespace forms {
class Control;
}

namespace qtview {

class FocusMark;
class FormWindow;

// Renders one control: owns its widget, mirrors the model's properties into
// it, and feeds what a person does with it back into the model. The base
// mirrors what every kind has (geometry, visibility, enabled, tool tip,
// colours, font, pointer) and turns mouse clicks into the model's clicks;
// each kind adds its own properties and events.
class ControlView : public QObject {
public:
    ControlView(FormWindow& window, forms::Control& control);
    ~ControlView() override;

    forms::Control& control() const { return *m_control; }
    QWidget* widget() const { return m_widget; }
    // Where the controls this one contains are placed.
    virtual QWidget* client() const { return m_widget; }

    void sync(forms::Property property);
    void sync_all();
    // What a widget may change by itself when a person uses it (a check
    // mark, a text, a current row, a selection): mirrored again after the
    // model had its say, in case it refused.
    void sync_state();
    // The window unloaded: no signal or event reaches the model any more.
    void detach();
    bool detached() const { return m_detached; }

protected:
    FormWindow& window() const { return *m_window; }
    // The parent for this control's widget: its container's client area.
    QWidget* parent_widget() const;
    // Takes the kind's widget (already parented) and watches its events.
    void adopt(QWidget* widget);
    // Watches the events of another widget of the kind (a viewport).
    void watch(QWidget* widget);
    // For widgets that do nothing with the mouse themselves: the view takes
    // their presses and releases, so that the container under them does
    // not get the same click.
    void take_mouse() { m_takes_mouse = true; }

    virtual void sync_kind(forms::Property) { }
    virtual void apply_geometry();
    virtual void apply_colors();
    virtual void apply_font();
    // A mouse press (after the model moved the focus here) and a release
    // inside the widget; the default release is a click on the control.
    // Returning true keeps the event from the widget.
    virtual bool mouse_pressed(QMouseEvent&) { return false; }
    virtual bool mouse_released(QMouseEvent& event);
    virtual bool mouse_double_clicked(QMouseEvent& event);
    // Whether the widget's style shows by itself that it has the focus (a
    // framed box of one line, a combo box); every other control that takes
    // the focus shows the focus mark.
    virtual bool shows_focus_itself() const { return false; }
    // Whether the wheel over the widget goes to the model instead of the
    // widget: a container's and a scroll bar's do.
    virtual bool wheel_to_model() const;

    // Runs model code from a Qt event, then mirrors the model again, in
    // case the model refused what the widget already shows.
    void to_model(const std::function<void()>& call);

    // Set while the view writes into its widget, so that the signals this
    // causes are not taken for a person's doing.
    bool mirroring() const { return m_mirroring > 0; }
    struct Mirroring {
        explicit Mirroring(ControlView& view) : m_view(view) { ++m_view.m_mirroring; }
        ~Mirroring() { --m_view.m_mirroring; }
        ControlView& m_view;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void draw_with_shared_palettes(QWidget& widget);
    bool mouse_event(QWidget& widget, QMouseEvent& event);
    bool wheel_event(QWidget& watched, QWheelEvent& event);
    void follow_focus();

    FormWindow* m_window;
    forms::Control* m_control;
    QPointer<QWidget> m_widget;
    QPointer<FocusMark> m_focus_mark;
    int m_mirroring = 0;
    bool m_detached = false;
    bool m_swallow_release = false;
    bool m_takes_mouse = false;
    int m_wheel_rest = 0; // eighths of a degree short of a notch
};

// The VB mouse button of a Qt event.
int button_of(const QMouseEvent& event);

}
