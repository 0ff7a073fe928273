#pragma once

#include "platform/forms/Driver.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QDialog;
class QEventLoop;
class QObject;
class QTimer;
class QWindow;

namespace qtview {

class FormWindow;
class InputRouter;
class WindowSystem;

// The driver of the program: windows of the model become Qt windows, boxes
// and dialogs are Qt's, timers are QTimers, DoEvents runs Qt's queue. Made
// after the QApplication, it installs itself as the model's driver and
// takes the keys of the form windows into the model's key pipeline.
class QtDriver : public forms::Driver {
public:
    QtDriver();
    ~QtDriver() override;
    QtDriver(const QtDriver&) = delete;
    QtDriver& operator=(const QtDriver&) = delete;

    // The window of a form shown at least once (nullptr otherwise).
    FormWindow* window_of(const forms::Form& form) const;
    // Runs the event loop until the program ends or the last window goes.
    int exec();
    bool ended() const { return m_ended; }
    // The windows whose modal show is running now, the innermost last.
    std::vector<const forms::Form*> modal_forms() const;
    // The window a box, dialog or modal window shown now belongs to: the one
    // the person sees (the innermost modal window or box, else the model's
    // active window, else the window system's, else one in sight).
    QWidget* box_owner() const;
    // Closes every window without telling the model (before the model's
    // windows are dropped, as a test does between cases).
    void drop_all_windows();
    // What is asked of the window system about windows that went from the
    // screen; the program's own by default.
    void set_window_system(std::unique_ptr<WindowSystem> window_system);

    int message_box(const forms::MessageBoxRequest& request) override;
    std::optional<std::string> input_box(const forms::InputBoxRequest& request) override;
    std::optional<std::string> file_dialog(const forms::FileDialogRequest& request) override;
    std::optional<forms::Color> color_dialog(const forms::ColorDialogRequest& request) override;

    void form_shown(forms::Form& form) override;
    void paint_shown(forms::Form& form) override;
    void form_hidden(forms::Form& form) override;
    void form_unloaded(forms::Form& form) override;
    void form_released(forms::Form& form) override;
    void run_modal(forms::Form& form) override;
    void set_top_most(forms::Form& form, bool on) override;
    forms::Menu* popup_menu(forms::Form& form, forms::Menu& menu) override;

    void do_events() override;
    void do_events_while_busy() override;
    void wait_for_events() override;
    int handler_depth() const override;
    void arm_timer(forms::Timer& timer) override;
    void disarm_timer(forms::Timer& timer) override;

    void clear_clipboard() override;
    void set_clipboard_text(const std::string& text) override;
    std::string clipboard_text() override;
    bool clipboard_holds_text(std::string_view text) override;
    bool set_clipboard_picture(const forms::Picture& picture) override;

    bool open_document(const std::string& path) override;
    forms::PrintResult print_html(const std::string& path, bool with_dialog) override;
    bool has_printer() override;
    std::unique_ptr<forms::DecodingQueue> decode_pictures() override;

    double now() override;
    void pause(int milliseconds) override;
    forms::ScreenMetrics screen_metrics() override;
    forms::Twips text_width(const forms::Font& font, std::string_view text) override;
    void end_program() override;

private:
    FormWindow& window_for(forms::Form& form);
    void set_owner(FormWindow& window, QWidget* owner);
    void keep_above_owner(const FormWindow& window);
    void drop_window(forms::Form& form);
    // Ends the running modal shows of ONLY, or every one when it is null.
    void quit_modal(const forms::Form* only);
    // Shows BOX modal through EXEC (its own exec) and keeps it within reach
    // until it is answered.
    void run_box(QDialog& box, const std::function<void()>& exec);
    void keep_modal_windows_shown();
    void bring_modal_forward(QWindow* focus);
    bool blocked_by_box_or_window(const QWindow& window, const QWidget& modal) const;
    bool owns_running_box(const QWidget& window) const;
    // Whether one of the program's windows is kept on top of the others.
    bool shows_window_kept_on_top() const;
    void release_retired_windows();
    bool out_of_reach(const FormWindow& window) const;
    bool in_sight(const FormWindow& window) const;
    bool other_window_in_sight(const QWidget& modal) const;
    // The keyboard goes back to the window under one that closes.
    bool has_keyboard(const QWidget& window) const;
    bool program_has_keyboard() const;
    QWidget* keyboard_heir(const QWidget& leaving) const;
    void give_keyboard(QWidget* window);
    void show_pointer(int pointer);
    // After a blocking call returns: the program may have ended inside it.
    void unwind_if_ended() const;

    std::unique_ptr<InputRouter> m_router;
    std::map<const forms::Form*, FormWindow*> m_windows;
    // One entry per running modal show; a window shown modal again inside
    // its own loop has two.
    struct ModalRun {
        const forms::Form* form;
        QEventLoop* loop;
        bool quitting = false;
        int unexposed_checks = 0;
    };
    std::vector<ModalRun> m_modal_runs;
    std::unique_ptr<QTimer> m_modal_keeper;
    // The boxes and dialogs running now, the innermost last.
    std::vector<QDialog*> m_boxes;
    std::unique_ptr<QObject> m_box_states; // refuses what a box does not offer
    // Windows unloaded while a box they own runs: they go after it.
    std::vector<FormWindow*> m_retired;
    // The other windows unloaded, until they go between events, or at once
    // when the model lets their form go.
    std::vector<std::pair<const forms::Form*, QPointer<FormWindow>>> m_going;
    std::unique_ptr<WindowSystem> m_window_system;
    // The window the keyboard was last handed to, until the window system
    // tells where the keyboard went.
    QPointer<QWidget> m_keyboard_given;
    std::map<const forms::Timer*, std::unique_ptr<QTimer>> m_timers;
    forms::Driver* m_previous;
    bool m_ended = false;
    bool m_pointer_shown = false;
};

}
