#pragma once

#include "platform/forms/Picture.h"
#include "platform/forms/PrintResult.h"
#include "platform/forms/Types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class DecodingQueue;
class Form;
class Menu;
class Timer;

// MsgBox buttons, icons, default button and answers.
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
constexpr int vbApplicationModal = 0;
constexpr int vbSystemModal = 4096;

constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

struct MessageBoxRequest {
    std::string text;
    int style = vbOKOnly; // buttons + icon + default button + modality
    std::string title;

    int buttons() const { return style & 0x7; }
    int icon() const { return style & 0x70; }
    int default_button() const { return ((style & 0x300) >> 8) + 1; } // 1, 2 or 3
    // The answers of the buttons, left to right.
    std::vector<int> answers() const;
};

struct InputBoxRequest {
    std::string prompt;
    std::string title;
    std::string default_text;
};

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;
    std::string filter;    // "Description|pattern|..." or a description alone
    int filter_index = 0;
    std::string file_name; // the preset name, possibly a pattern such as "*.MDB"
    std::string init_dir;
    long flags = 0;
};

struct ColorDialogRequest {
    Color color = 0;
    long flags = 0;
};

// The screen as the window system reports it.
struct ScreenMetrics {
    int width_px = 1280;
    int height_px = 1024;
    int twips_per_pixel_x = 15; // 15 at 96 dpi, 12 at 120 dpi
    int twips_per_pixel_y = 15;
};

// Everything in the model that blocks, waits or leaves the process goes
// through this one interface: the program runs on the Qt driver, the tests
// on the scripted driver, and nothing above can tell which one answers.
class Driver {
public:
    virtual ~Driver() = default;

    // Message boxes answer vbOK, vbCancel, ... vbNo.
    virtual int message_box(const MessageBoxRequest& request) = 0;
    // nullopt when the user cancels (InputBox then gives "").
    virtual std::optional<std::string> input_box(const InputBoxRequest& request) = 0;
    // The chosen path, or nullopt when the user cancels.
    virtual std::optional<std::string> file_dialog(const FileDialogRequest& request) = 0;
    virtual std::optional<Color> color_dialog(const ColorDialogRequest& request) = 0;

    // Windows appear and go. run_modal returns when the window hides or
    // unloads; the model has shown it before the call.
    virtual void form_shown(Form& form) = 0;
    virtual void form_hidden(Form& form) = 0;
    virtual void form_unloaded(Form& form) = 0;
    // The model let an unloaded window go (see release_closed): what the
    // driver still kept of it goes now.
    virtual void form_released(Form&) { }
    virtual void run_modal(Form& form) = 0;
    // A window just shown ahead of long work on this thread (the wait window
    // of the start-up) is drawn now, before the work: the window system is
    // given a moment to put it on the screen, the user's input dropped
    // meanwhile, and it is painted whole.
    virtual void paint_shown(Form&) { }
    virtual void set_top_most(Form& form, bool on) = 0;
    // The entry the user chose in a pop-up menu, or nullptr.
    virtual Menu* popup_menu(Form& form, Menu& menu) = 0;

    // Runs the events waiting in the queue, then returns.
    virtual void do_events() = 0;
    // The same while long work holds its state: the windows repaint and
    // follow the window system, but the user's clicks, keys and requests to
    // close a window are dropped, so that nothing starts and no window goes
    // before the work is done.
    virtual void do_events_while_busy() = 0;
    // Runs the events waiting in the queue; when none waits, first waits for
    // the next one. A picture decoded ahead (decode_pictures) counts as one.
    virtual void wait_for_events() { do_events(); }
    // How many handlers are running one inside another: a modal window, a
    // box or DoEvents runs further events inside the handler that called
    // it. 0 outside any handler.
    virtual int handler_depth() const { return 0; }
    // A timer with Enabled and an Interval above 0 is armed; the driver then
    // calls Timer::tick each interval. Timer::tick itself refuses to run a
    // handler that is still running.
    virtual void arm_timer(Timer& timer) = 0;
    virtual void disarm_timer(Timer& timer) = 0;

    virtual void clear_clipboard() = 0;
    virtual void set_clipboard_text(const std::string& text) = 0;
    virtual std::string clipboard_text() = 0;
    // Whether the clipboard holds exactly this text: asked after a large
    // copy, which a read-back would copy twice more.
    virtual bool clipboard_holds_text(std::string_view text) { return clipboard_text() == text; }
    // False when the clipboard did not take the picture (unreadable file, no clipboard).
    virtual bool set_clipboard_picture(const Picture& picture) = 0;

    // Opens a file with the program associated with it; false when none opened it.
    virtual bool open_document(const std::string& path) = 0;
    // Prints a local HTML page, with or without the print dialog.
    virtual PrintResult print_html(const std::string& path, bool with_dialog) = 0;
    // Whether a printer is there to print on without asking (the default one).
    virtual bool has_printer() = 0;

    // A queue that decodes pictures ahead of showing them. A driver that
    // draws nothing decodes nothing: by default every picture comes back at
    // once as it was added.
    virtual std::unique_ptr<DecodingQueue> decode_pictures();

    // The time as days since 1899-12-30 (local time), and a wait.
    virtual double now() = 0;
    // Seconds from some fixed start by a clock that only moves forward, for
    // pacing work that runs long: the time of day can jump. Cheap enough to
    // read at every step of such work.
    virtual double monotonic_seconds();
    virtual void pause(int milliseconds) = 0;

    virtual ScreenMetrics screen_metrics() = 0;

    // The width TEXT takes drawn in FONT on the screen, in twips. A driver
    // that draws nothing estimates it (estimated_text_width).
    virtual Twips text_width(const Font& font, std::string_view text);

    // The program ends: the driver tears the user interface down. The model
    // then unwinds with ProgramEnded (see end_program).
    virtual void end_program() = 0;
};

// The driver in use. driver() throws std::logic_error when none is set.
Driver& driver();
void set_driver(Driver* driver);
bool has_driver();

// Thrown by end_program so that no statement after it runs. It is not a
// vb::Error (so "skip the failing statement" never swallows it) and not a
// std::exception; the program's event loop catches it and exits, tests
// expect it.
struct ProgramEnded {
};

// Ends the program at once: no window event runs afterwards.
[[noreturn]] void end_program();

// The model is about to wait for the user: a message or input box, a file
// or colour dialog, a print dialog, a modal window, a pop-up menu. Work must
// hold nothing another copy of the program needs (a transaction, a lock on a
// shared file) across such a wait, which lasts as long as the user likes;
// the watcher, when one is set, is told of each wait as it begins, so that
// tests can check this. `what` names the wait: a box's title, a window's
// name.
using UserWaitWatcher = std::function<void(const std::string& what)>;
void set_user_wait_watcher(UserWaitWatcher watcher);
void user_wait_begins(const std::string& what);

// The VB functions over the driver. The title of a message box or an
// input box defaults to the application's title.
int MsgBox(std::string text, int style = vbOKOnly, std::string title = "");
std::string InputBox(std::string prompt, std::string title = "", std::string default_text = "");
void DoEvents();
void DoEventsWhileBusy();
void WaitForEvents();
// Opens a stored path (resolved first) with its associated program; false
// when nothing opened it.
bool open_document(const std::string& stored_path);

}
