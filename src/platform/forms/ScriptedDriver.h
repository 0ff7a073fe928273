#pragma once

#include "platform/forms/Driver.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace forms {

// A mistake in a test's script (a box nobody answers, a modal window with no
// script, a modal window its script left open). Not a vb::Error, so no
// "skip the failing statement" can hide it.
class ScriptError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The driver of the tests. Answers are queued in advance; every box shown is
// recorded; modal windows run a script the test gives; timers fire when the
// test says; the clock moves only when told (or by pause).
//
// Every message box takes the next queued answer, in the order the boxes
// come; a box with only an OK button answers vbOK by itself when nothing is
// queued. Every other box, input box, file or colour dialog, pop-up menu and
// modal window needs a queued answer or script, or the test fails with
// ScriptError, as does an answer the box has no button for.
class ScriptedDriver : public Driver {
    class Decoding;

public:
    struct Box {
        std::string text;
        std::string title;
        int style = 0;
        int buttons = 0;        // vbOKOnly .. vbRetryCancel
        int icon = 0;           // vbCritical, vbQuestion, vbExclamation, vbInformation or 0
        int default_button = 1; // 1, 2 or 3
        int answer = 0;
    };
    struct DecodeRequest {
        std::string path;
        Twips width = 0;
        Twips height = 0;
    };
    struct PrintJob {
        std::string path;
        bool with_dialog = false;
        bool printed = false;
    };
    using BoxAnswer = std::function<int(const MessageBoxRequest&)>;
    using ModalScript = std::function<void(Form&)>;

    ScriptedDriver();
    ~ScriptedDriver() override;

    // ---- Message boxes
    void answer(int answer);
    void answer_with(BoxAnswer answer);
    const std::vector<Box>& boxes() const { return m_boxes; }
    const Box& last_box() const;
    void clear_boxes() { m_boxes.clear(); }

    // ---- Input boxes
    void input(std::string answer);
    void cancel_input();
    // OK on the text the box offers, as it stands.
    void take_offered_input();
    const std::vector<InputBoxRequest>& input_boxes() const { return m_input_boxes; }

    // ---- File and colour dialogs
    void choose_file(std::string path);
    void cancel_file_dialog();
    const std::vector<FileDialogRequest>& file_dialogs() const { return m_file_dialogs; }
    void choose_color(Color color);
    void cancel_color_dialog();
    const std::vector<ColorDialogRequest>& color_dialogs() const { return m_color_dialogs; }

    // ---- Windows
    // The script that runs while the named window is shown modal; it acts in
    // the window and must close (hide or unload) it. Scripts run in order.
    void on_modal(std::string form_name, ModalScript script);
    const std::vector<std::string>& modal_windows_shown() const { return m_modal_shown; }
    const std::vector<std::string>& windows_shown() const { return m_shown; }
    // The windows painted as they were shown, ahead of long work, by name.
    const std::vector<std::string>& windows_painted_when_shown() const { return m_painted_when_shown; }
    bool is_top_most(const Form& form) const { return m_top_most.count(&form) != 0; }
    // The entry chosen in the next pop-up menu, by name ("" dismisses it).
    void choose_menu(std::string item_name);

    // ---- Events and timers
    // Runs at the next DoEvents.
    void at_do_events(std::function<void()> action);
    int do_events_count() const { return m_do_events_count; }
    // Events run while busy take none of the actions queued above: those
    // stand for the user, whose input is dropped then. The watcher runs at
    // each of them instead, to see what the windows show meanwhile.
    int busy_do_events_count() const { return m_busy_do_events_count; }
    void watch_busy_do_events(std::function<void()> watcher) { m_busy_watcher = std::move(watcher); }
    // Runs at the next DoEvents while busy: what the user does in the one
    // window that answers then (a stop button on the progress notice).
    void at_busy_do_events(std::function<void()> action);
    bool is_armed(const Timer& timer) const { return m_armed.count(&timer) != 0; }
    // Delivers one tick of the timer; false when it is not armed or its
    // handler still runs.
    bool fire_timer(Timer& timer);
    // Waiting for events with none to come (no action queued, no picture
    // that will be decoded) fails with ScriptError rather than hang.

    // ---- Pictures decoded ahead
    // How many of the queued pictures are decoded at each DoEvents (or wait
    // for events); every one by default; 0 holds them until this changes.
    void decode_per_event(int pictures) { m_decode_per_event = pictures; }
    // A file whose picture the decoder cannot read.
    void fail_decoding(std::string path) { m_undecodable.insert(std::move(path)); }
    // Every picture queued to be decoded, in the order queued.
    const std::vector<DecodeRequest>& decode_requests() const { return m_decode_requests; }
    int pictures_decoded() const { return m_pictures_decoded; }

    // ---- Outside the windows
    const std::vector<std::string>& opened_documents() const { return m_opened; }
    void set_open_result(bool opened) { m_open_result = opened; }
    const std::vector<PrintJob>& print_jobs() const { return m_print_jobs; }
    // A page not printed through the dialog was given up there; one not
    // printed without it failed.
    void set_print_result(bool printed) { m_print_result = printed; }
    // The next prints fail, with or without the dialog, for this reason.
    void set_print_failure(std::string failure) { m_print_failure = std::move(failure); }
    // What every print answers from now on, whatever the settings above
    // say; none: as they say.
    void set_print_answer(std::optional<PrintResult> answer) { m_print_answer = std::move(answer); }
    void set_printer_available(bool available) { m_printer_available = available; }
    const Picture& clipboard_picture() const { return m_clipboard_picture; }
    // Whether the clipboard takes the next pictures.
    void set_clipboard_picture_result(bool taken) { m_clipboard_takes_pictures = taken; }
    // A clipboard that another program holds: texts put on it are lost.
    void set_clipboard_refuses(bool refuses) { m_clipboard_refuses = refuses; }

    void set_now(double now) { m_now = now; }
    // The clock moves on by this much each time it is read, as it does under
    // long work that looks at it as it goes.
    void set_clock_step(double seconds) { m_clock_step = seconds / 86400; }
    int paused_milliseconds() const { return m_paused; }

    void set_screen(ScreenMetrics metrics) { m_screen = metrics; }

    bool ended() const { return m_ended; }

    // ---- Driver
    int message_box(const MessageBoxRequest& request) override;
    std::optional<std::string> input_box(const InputBoxRequest& request) override;
    std::optional<std::string> file_dialog(const FileDialogRequest& request) override;
    std::optional<Color> color_dialog(const ColorDialogRequest& request) override;
    void form_shown(Form& form) override;
    void paint_shown(Form& form) override;
    void form_hidden(Form& form) override;
    void form_unloaded(Form& form) override;
    void run_modal(Form& form) override;
    void set_top_most(Form& form, bool on) override;
    Menu* popup_menu(Form& form, Menu& menu) override;
    void do_events() override;
    void do_events_while_busy() override;
    void wait_for_events() override;
    void arm_timer(Timer& timer) override;
    void disarm_timer(Timer& timer) override;
    void clear_clipboard() override;
    void set_clipboard_text(const std::string& text) override;
    std::string clipboard_text() override;
    bool set_clipboard_picture(const Picture& picture) override;
    bool open_document(const std::string& path) override;
    PrintResult print_html(const std::string& path, bool with_dialog) override;
    bool has_printer() override { return m_printer_available; }
    std::unique_ptr<DecodingQueue> decode_pictures() override;
    double now() override { return m_now += m_clock_step; }
    // The same clock, the one the test moves.
    double monotonic_seconds() override { return now() * 86400; }
    void pause(int milliseconds) override;
    ScreenMetrics screen_metrics() override { return m_screen; }
    void end_program() override { m_ended = true; }

private:
    void decode_queued();
    bool decoding_goes_on() const;

    std::deque<BoxAnswer> m_box_answers;
    std::vector<Box> m_boxes;
    std::deque<std::function<std::optional<std::string>(const InputBoxRequest&)>> m_inputs;
    std::vector<InputBoxRequest> m_input_boxes;
    std::deque<std::optional<std::string>> m_files;
    std::vector<FileDialogRequest> m_file_dialogs;
    std::deque<std::optional<Color>> m_colors;
    std::vector<ColorDialogRequest> m_color_dialogs;
    std::deque<std::pair<std::string, ModalScript>> m_modal_scripts;
    std::vector<std::string> m_modal_shown;
    std::vector<std::string> m_shown;
    std::vector<std::string> m_painted_when_shown;
    std::set<const Form*> m_top_most;
    std::deque<std::string> m_menu_choices;
    std::deque<std::function<void()>> m_pending;
    int m_do_events_count = 0;
    int m_busy_do_events_count = 0;
    std::function<void()> m_busy_watcher;
    std::deque<std::function<void()>> m_busy_pending;
    std::set<const Timer*> m_armed;
    std::vector<Decoding*> m_decodings;
    std::vector<DecodeRequest> m_decode_requests;
    std::optional<int> m_decode_per_event;
    std::set<std::string> m_undecodable;
    int m_pictures_decoded = 0;
    std::string m_clipboard_text;
    bool m_clipboard_refuses = false;
    Picture m_clipboard_picture;
    bool m_clipboard_takes_pictures = true;
    std::vector<std::string> m_opened;
    bool m_open_result = true;
    std::vector<PrintJob> m_print_jobs;
    bool m_printer_available = true;
    bool m_print_result = true;
    std::string m_print_failure;
    std::optional<PrintResult> m_print_answer;
    double m_now = 45000.5; // 2023-03-15 12:00
    double m_clock_step = 0;
    int m_paused = 0;
    ScreenMetrics m_screen;
    bool m_ended = false;
};

// Installs a scripted driver for the length of a test, and on leaving drops
// every window and connection so the next test starts clean.
class ScopedScriptedDriver : public ScriptedDriver {
public:
    ScopedScriptedDriver();
    ~ScopedScriptedDriver() override;
};

}
