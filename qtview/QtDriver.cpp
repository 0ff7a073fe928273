#include "qtview/QtDriver.h"

#include "platform/forms/Form.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Timer.h"
#include "platform/forms/Windows.h"
#include "platform/vb/PathResolver.h"
#include "qtview/BusyInputFilter.h"
#include "qtview/Convert.h"
#include "qtview/FileDialogs.h"
#include "qtview/FormWindow.h"
#include "qtview/InputRouter.h"
#include "qtview/MenuBar.h"
#include "qtview/MessageBoxes.h"
#include "qtview/ModelCall.h"
#include "qtview/PagePrinting.h"
#include "qtview/PrintFileChoice.h"
#include "qtview/QueuePrinting.h"
#include "qtview/SlicedPage.h"
#include "qtview/ThreadPoolDecoding.h"
#include "qtview/WindowStates.h"
#include "qtview/WindowSystem.h"
#include "qtview/views/DeferredReset.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPixmapCache>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace qtview {

namespace {

// How often the windows of running modal shows are checked, and how many
// checks in a row one may stay unmapped before it is shown again.
constexpr int kModalCheckMs = 250;
constexpr int kUnexposedChecks = 2;

// A box or dialog takes no state its flags do not offer (the program's
// boxes offer none); one a window manager gives it anyway is undone once the
// event is done, and the box is in front again with the focus.
class BoxStateRefusal : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType())
            return false;
        QPointer<QWidget> box(static_cast<QWidget*>(watched));
        if (refused(*box))
            QTimer::singleShot(0, box, [box] {
                if (const Qt::WindowStates states = refused(*box))
                    box->setWindowState(box->windowState() & ~states);
                bring_to_front(*box);
            });
        return false;
    }

private:
    static Qt::WindowStates refused(const QWidget& box)
    {
        return states_not_offered(window_system_states(box), offered_by(box.windowFlags()));
    }
};

bool shown_unminimised(const QWidget& window)
{
    return window.isVisible() && !window.isMinimized();
}

// Shown, though the window system may not have mapped it yet, and not a
// window whose form went.
bool shown_window(const QWidget* window)
{
    const auto* form_window = dynamic_cast<const FormWindow*>(window);
    return window && shown_unminimised(*window) && !(form_window && form_window->detached());
}

}

QtDriver::QtDriver()
    : m_router(std::make_unique<InputRouter>())
    , m_modal_keeper(std::make_unique<QTimer>())
    , m_box_states(std::make_unique<BoxStateRefusal>())
    , m_window_system(native_window_system())
    , m_previous(forms::has_driver() ? &forms::driver() : nullptr)
{
    qApp->installEventFilter(m_router.get());
    m_modal_keeper->setInterval(kModalCheckMs);
    QObject::connect(m_modal_keeper.get(), &QTimer::timeout, [this] { keep_modal_windows_shown(); });
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, m_box_states.get(), [this](QWindow* focus) {
        m_keyboard_given = nullptr;
        bring_modal_forward(focus);
    });
    set_program_ended(false);
    forms::set_driver(this);
    // Screen.MousePointer shows over every window (the hourglass of a long task).
    forms::screen().on_mouse_pointer_changed = [this](int pointer) { show_pointer(pointer); };
}

void QtDriver::show_pointer(int pointer)
{
    if (pointer == forms::vbDefault) {
        if (m_pointer_shown)
            QApplication::restoreOverrideCursor();
        m_pointer_shown = false;
        return;
    }
    QCursor cursor(pointer == forms::vbHourglass ? Qt::WaitCursor : Qt::ArrowCursor);
    if (m_pointer_shown)
        QApplication::changeOverrideCursor(cursor);
    else
        QApplication::setOverrideCursor(cursor);
    m_pointer_shown = true;
}

QtDriver::~QtDriver()
{
    qApp->removeEventFilter(m_router.get());
    forms::screen().on_mouse_pointer_changed = nullptr;
    show_pointer(forms::vbDefault);
    drop_all_windows();
    if (forms::has_driver() && &forms::driver() == this)
        forms::set_driver(m_previous);
}

FormWindow* QtDriver::window_of(const forms::Form& form) const
{
    auto it = m_windows.find(&form);
    return it == m_windows.end() ? nullptr : it->second;
}

FormWindow& QtDriver::window_for(forms::Form& form)
{
    if (FormWindow* window = window_of(form))
        return *window;
    auto* window = new FormWindow(form);
    m_windows[&form] = window;
    return *window;
}

std::vector<const forms::Form*> QtDriver::modal_forms() const
{
    std::vector<const forms::Form*> forms;
    for (const ModalRun& run : m_modal_runs)
        if (!run.quitting)
            forms.push_back(run.form);
    return forms;
}

void QtDriver::drop_all_windows()
{
    quit_modal(nullptr);
    for (auto& [form, window] : m_windows) {
        window->detach();
        delete window;
    }
    m_windows.clear();
    for (FormWindow* window : m_retired)
        delete window;
    m_retired.clear();
}

void QtDriver::set_window_system(std::unique_ptr<WindowSystem> window_system)
{
    m_window_system = std::move(window_system);
}

int QtDriver::exec()
{
    if (m_ended)
        return 0;
    return QApplication::exec();
}

void QtDriver::unwind_if_ended() const
{
    if (m_ended)
        throw forms::ProgramEnded {};
}

// ---- Boxes and dialogs --------------------------------------------------------

// A box belongs to the window the person sees. While a modal window or box
// runs, that is the innermost one, which blocks every other: a window under
// it that the program made active meanwhile (a focus set in the main window
// as its listing is refreshed) would take the box, and the window manager
// would raise that window with its box over the modal windows. Else it is
// the program's active window (the window system may not have activated it
// yet), else the one the window system has active, else the first in sight;
// a window with a title bar before a bare notice (a wait window shown over
// the main window). A box that belongs to none hangs on the program's hidden
// leader window: the window manager neither brings it back with the windows
// it blocks nor minimises it with them.
QWidget* QtDriver::box_owner() const
{
    if (QWidget* modal = QApplication::activeModalWidget(); shown_window(modal))
        return modal;
    std::vector<QWidget*> candidates;
    if (const forms::Form* active_form = forms::active_form(); active_form && shown_window(window_of(*active_form)))
        candidates.push_back(window_of(*active_form));
    if (QWidget* active = QApplication::activeWindow(); shown_window(active))
        candidates.push_back(active);
    for (const forms::Form* form : forms::loaded_forms())
        if (shown_window(window_of(*form)))
            candidates.push_back(window_of(*form));
    const auto titled = [](const QWidget* window) {
        const auto* form_window = dynamic_cast<const FormWindow*>(window);
        return !form_window || form_window->form().has_title_bar();
    };
    const auto owner = std::find_if(candidates.begin(), candidates.end(), titled);
    if (owner != candidates.end())
        return *owner;
    return candidates.empty() ? nullptr : candidates.front();
}

int QtDriver::message_box(const forms::MessageBoxRequest& request)
{
    MessageBox box(request, box_owner());
    int answer = 0;
    run_box(box.box(), [&] { answer = box.exec(); });
    return answer;
}

std::optional<std::string> QtDriver::input_box(const forms::InputBoxRequest& request)
{
    InputBox box(request, box_owner());
    std::optional<std::string> answer;
    run_box(box.dialog(), [&] { answer = box.exec(); });
    return answer;
}

std::optional<std::string> QtDriver::file_dialog(const forms::FileDialogRequest& request)
{
    FileDialog dialog(request, box_owner());
    std::optional<std::string> answer;
    run_box(dialog.dialog(), [&] { answer = dialog.exec(); });
    return answer;
}

std::optional<forms::Color> QtDriver::color_dialog(const forms::ColorDialogRequest& request)
{
    ColorDialog dialog(request, box_owner());
    std::optional<forms::Color> answer;
    run_box(dialog.dialog(), [&] { answer = dialog.exec(); });
    return answer;
}

// A box takes the keyboard focus as it shows, at start-up too, where a
// window manager may give it to a window shown just before; a window it
// blocks that takes the focus later gives it back (bring_modal_forward).
void QtDriver::run_box(QDialog& box, const std::function<void()>& exec)
{
    // Above a window kept on top, which would cover it otherwise.
    if (shows_window_kept_on_top())
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_boxes.push_back(&box);
    box.installEventFilter(m_box_states.get());
    m_modal_keeper->start();
    QTimer::singleShot(0, &box, [&box] { bring_to_front(box); });
    {
        const BoxPaintsFirst boxFirst(box);
        exec();
    }
    box.removeEventFilter(m_box_states.get());
    std::erase(m_boxes, &box);
    if (m_modal_runs.empty() && m_boxes.empty())
        m_modal_keeper->stop();
    release_retired_windows();
    unwind_if_ended();
    // The person answered the box, so the program has the keyboard.
    give_keyboard(keyboard_heir(box));
}

// A window blocked by a box or a modal window took the focus (the person
// clicked it, or the window manager gave it the focus): the modal one comes
// to the front with the focus, so that it is seen and its keys reach it.
void QtDriver::bring_modal_forward(QWindow* focus)
{
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (!focus || !modal || !blocked_by_box_or_window(*focus, *modal))
        return;
    QTimer::singleShot(0, modal, [modal] {
        if (modal == QApplication::activeModalWidget())
            bring_to_front(*modal);
    });
}

bool QtDriver::blocked_by_box_or_window(const QWindow& window, const QWidget& modal) const
{
    const auto is_blocked = [&](const QWidget* candidate) {
        return candidate != &modal && candidate->windowHandle() == &window;
    };
    return std::any_of(m_windows.begin(), m_windows.end(), [&](const auto& entry) { return is_blocked(entry.second); })
        || std::any_of(m_boxes.begin(), m_boxes.end(), is_blocked);
}

bool QtDriver::owns_running_box(const QWidget& window) const
{
    return std::any_of(m_boxes.begin(), m_boxes.end(), [&](const QDialog* box) {
        for (const QWidget* owner = box->parentWidget(); owner; owner = owner->parentWidget())
            if (owner == &window)
                return true;
        return false;
    });
}

void QtDriver::release_retired_windows()
{
    std::erase_if(m_retired, [this](FormWindow* window) {
        if (owns_running_box(*window))
            return false;
        window->go();
        return true;
    });
}

// ---- Windows -----------------------------------------------------------------

void QtDriver::form_shown(forms::Form& form)
{
    FormWindow& window = window_for(form);
    if (!window.isHidden()) {
        window.show_from_model();
        return;
    }
    // Qt takes the modality only from a hidden window; it is set before the
    // showing, since hiding and showing again a window the window manager is
    // still taking on can leave it unmapped for good. A window that answers
    // while busy comes over a modal one that started the work, and must not
    // be blocked by it; when that one answers too (closing it ends its
    // work), it stands beside it, owned by it, and neither blocks the other.
    QWidget* owner = form.shown_modal() ? box_owner() : nullptr;
    bool modal = form.shown_modal() || form.answers_while_busy();
    if (!form.shown_modal() && form.answers_while_busy()) {
        auto* started = dynamic_cast<FormWindow*>(box_owner());
        if (started && started != &window && started->form().answers_while_busy()) {
            owner = started;
            modal = false;
        }
    }
    window.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    window.stay_above_windows_kept_on_top(modal && shows_window_kept_on_top());
    set_owner(window, nullptr); // Qt would name the owner of a former showing
    window.show_from_model();
    set_owner(window, owner);
}

// The window system maps a shown window only after the program has run its
// events; a window repainted before that is drawn nowhere, and stays a
// black strip for as long as the work that follows holds the thread. So
// the events run, without the user's input, until the window is exposed or
// a second has passed, and the window is painted and sent to the screen.
void QtDriver::paint_shown(forms::Form& form)
{
    FormWindow* window = window_of(form);
    if (!window || !window->isVisible())
        return;
    constexpr int kLongestWaitMilliseconds = 1000;
    constexpr int kWaitStepMilliseconds = 10;
    BusyInputFilter dropping_input;
    QApplication::instance()->installEventFilter(&dropping_input);
    QElapsedTimer waited;
    waited.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed())
        && waited.elapsed() < kLongestWaitMilliseconds)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, kWaitStepMilliseconds);
    window->repaint();
    // What the painting asked of the window system goes out now.
    QApplication::processEvents(QEventLoop::AllEvents);
    unwind_if_ended();
}

// A modal window belongs to the window it blocks, as a box does: the window
// manager keeps it above that window whichever of the two is raised (a
// person clicking the blocked window, the program raising it), and the
// windows of a chain of modal windows stay in their order. The owner is
// named once the window is shown: a window made before its showing is placed
// by a frame it does not have yet.
void QtDriver::set_owner(FormWindow& window, QWidget* owner)
{
    QWindow* handle = window.windowHandle();
    if (!handle)
        return; // never shown: it names no owner yet
    handle->setTransientParent(owner ? owner->windowHandle() : nullptr);
    keep_above_owner(window);
}

// Qt names the owner to the window system as it shows a dialog, and takes it
// back from other windows each time it shows them.
void QtDriver::keep_above_owner(const FormWindow& window)
{
    const QWindow* handle = window.windowHandle();
    if (handle && handle->transientParent() && window.isVisible())
        m_window_system->keep_above(*handle, *handle->transientParent());
}

void QtDriver::form_hidden(forms::Form& form)
{
    FormWindow* window = window_of(form);
    const bool had_keyboard = window && has_keyboard(*window);
    if (window)
        window->hide_from_model();
    quit_modal(&form);
    if (had_keyboard)
        give_keyboard(keyboard_heir(*window));
}

void QtDriver::form_unloaded(forms::Form& form)
{
    FormWindow* window = window_of(form);
    const bool had_keyboard = window && has_keyboard(*window);
    quit_modal(&form);
    drop_window(form); // the window itself goes later
    if (had_keyboard)
        give_keyboard(keyboard_heir(*window));
}

// ---- The keyboard --------------------------------------------------------------

// A window that closes while it has the keyboard hands it to the window it
// blocked, at once and every time. Left to the window manager, the keyboard
// goes to the window it had last, which may be closing too, to none, or to a
// window of another copy of the program; and a request made later would
// race the window manager's own choice. A program without the keyboard asks
// for it for none of its windows.
bool QtDriver::has_keyboard(const QWidget& window) const
{
    return window.isActiveWindow() || m_keyboard_given == &window;
}

bool QtDriver::program_has_keyboard() const
{
    return QApplication::activeWindow() || m_keyboard_given;
}

// The innermost modal window or box still up, which blocks every other;
// else the window a box belongs to, or the one active before a window.
QWidget* QtDriver::keyboard_heir(const QWidget& leaving) const
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal != &leaving && shown_window(modal))
        return modal;
    if (const auto* window = dynamic_cast<const FormWindow*>(&leaving)) {
        const forms::Form* next = forms::active_form_after(window->form());
        if (next && shown_window(window_of(*next)))
            return window_of(*next);
    } else if (shown_window(leaving.parentWidget())) {
        return leaving.parentWidget();
    }
    return box_owner();
}

// The window comes in front with the keyboard, on the control that had the
// focus in it.
void QtDriver::give_keyboard(QWidget* window)
{
    if (!window || m_ended)
        return;
    bring_to_front(*window);
    if (auto* form_window = dynamic_cast<FormWindow*>(window))
        form_window->apply_focus();
    m_keyboard_given = window;
}

void QtDriver::drop_window(forms::Form& form)
{
    auto it = m_windows.find(&form);
    if (it == m_windows.end())
        return;
    FormWindow* window = it->second;
    m_windows.erase(it);
    window->detach();
    window->hide();
    QObject::connect(window, &QObject::destroyed, [] { window_gone(); });
    // A box the window owns still runs (its owner went under it): the
    // window would take the box with it, so it goes after the box.
    if (owns_running_box(*window)) {
        m_retired.push_back(window);
        return;
    }
    // The unload may come from one of the window's own events, or from an
    // event run while a handler of the window lets events run.
    window->go();
    std::erase_if(m_going, [](const auto& going) { return going.second.isNull(); });
    m_going.emplace_back(&form, window);
    // The style keeps pictures of what it drew keyed by each widget's own
    // palette; those of a window that went can never be drawn again, and
    // would pile up with every opening.
    QPixmapCache::clear();
}

// The code that showed the form let it go, knowing that nothing of it runs
// any more: its window goes now, not between events, unless an event of it
// is still being handled.
void QtDriver::form_released(forms::Form& form)
{
    for (auto& [going, window] : m_going)
        if (going == &form && window && !window->handling_events())
            delete window.data();
    std::erase_if(m_going, [](const auto& going) { return going.second.isNull(); });
}

void QtDriver::run_modal(forms::Form& form)
{
    if (form.visible() && form.loaded()) {
        QEventLoop loop;
        m_modal_runs.push_back({ &form, &loop });
        m_modal_keeper->start();
        loop.exec();
        std::erase_if(m_modal_runs, [&loop](const ModalRun& run) { return run.loop == &loop; });
        if (m_modal_runs.empty())
            m_modal_keeper->stop();
    }
    unwind_if_ended();
}

void QtDriver::quit_modal(const forms::Form* only)
{
    for (ModalRun& run : m_modal_runs) {
        if (run.quitting || (only && run.form != only))
            continue;
        run.quitting = true;
        run.loop->quit();
    }
}

// A modal window is never out of reach while its loop runs. One that went
// from the screen without the model hiding it (hidden by the window system,
// never mapped or withdrawn by the window manager) is shown again. One the
// window manager minimised comes back as soon as a window it blocks is in
// sight (its owner activated or clicked). One left unmapped on a workspace
// that is not shown stays there while the windows it blocks are out of
// sight too; when one of them is in sight without it, it is shown there.
void QtDriver::keep_modal_windows_shown()
{
    // The model hears of the state a window comes back to, as when a person
    // restores it.
    for (ModalRun& run : m_modal_runs) {
        FormWindow* window = run.quitting ? nullptr : window_of(*run.form);
        if (!window || window->detached())
            continue;
        if (!window->isHidden() && window->isMinimized()) {
            run.unexposed_checks = 0;
            if (other_window_in_sight(*window))
                bring_to_front(*window);
            continue;
        }
        run.unexposed_checks = out_of_reach(*window) ? run.unexposed_checks + 1 : 0;
        if (window->isHidden() || run.unexposed_checks >= kUnexposedChecks) {
            run.unexposed_checks = 0;
            window->show_again();
            keep_above_owner(*window);
        }
    }
    // A box cannot be hidden and shown again without ending it: one the
    // window manager minimised anyway comes back as a window does.
    for (QDialog* box : m_boxes)
        if (box->isVisible() && box->isMinimized() && other_window_in_sight(*box))
            bring_to_front(*box);
}

// A shown window the person cannot reach: unmapped, and not held by the
// window manager, or held where no other window of the program is in sight.
// The windows of a workspace leave the screen one by one when another is
// shown, so only a state that lasts several checks counts.
bool QtDriver::out_of_reach(const FormWindow& window) const
{
    const QWindow* handle = window.windowHandle();
    if (!handle || m_window_system->exposed(*handle))
        return false;
    return !m_window_system->held_by_window_manager(*handle) || other_window_in_sight(window);
}

bool QtDriver::in_sight(const FormWindow& window) const
{
    const QWindow* handle = window.windowHandle();
    return !window.detached() && window.isVisible() && !window.isMinimized() && handle
        && m_window_system->exposed(*handle);
}

bool QtDriver::other_window_in_sight(const QWidget& modal) const
{
    return std::any_of(m_windows.begin(), m_windows.end(),
        [&](const auto& entry) { return entry.second != &modal && in_sight(*entry.second); });
}

bool QtDriver::shows_window_kept_on_top() const
{
    return std::any_of(
        m_windows.begin(), m_windows.end(), [](const auto& entry) { return entry.second->kept_on_top(); });
}

void QtDriver::set_top_most(forms::Form& form, bool on)
{
    if (FormWindow* window = window_of(form))
        window->set_top_most(on);
}

forms::Menu* QtDriver::popup_menu(forms::Form&, forms::Menu& menu)
{
    forms::Menu* chosen = MenuBar::popup(menu);
    unwind_if_ended();
    return chosen;
}

// ---- Events and timers ----------------------------------------------------------

void QtDriver::do_events()
{
    QApplication::processEvents(QEventLoop::AllEvents);
    unwind_if_ended();
}

void QtDriver::do_events_while_busy()
{
    BusyInputFilter dropping_input;
    QApplication::instance()->installEventFilter(&dropping_input);
    QApplication::processEvents(QEventLoop::AllEvents);
    unwind_if_ended();
}

void QtDriver::wait_for_events()
{
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    unwind_if_ended();
}

int QtDriver::handler_depth() const
{
    return model_call_depth();
}

void QtDriver::arm_timer(forms::Timer& timer)
{
    auto& qt_timer = m_timers[&timer];
    qt_timer = std::make_unique<QTimer>();
    qt_timer->setInterval(timer.interval());
    // The model refuses a tick while the handler still runs (in a box or
    // in DoEvents), so a slow handler is never entered twice.
    QObject::connect(qt_timer.get(), &QTimer::timeout, [&timer] { model_call([&timer] { timer.tick(); }); });
    qt_timer->start();
}

void QtDriver::disarm_timer(forms::Timer& timer)
{
    auto it = m_timers.find(&timer);
    if (it == m_timers.end())
        return;
    it->second->stop();
    // A timer may be disarmed from its own tick; the QTimer goes afterwards.
    it->second.release()->deleteLater();
    m_timers.erase(it);
}

// ---- Clipboard ------------------------------------------------------------------

void QtDriver::clear_clipboard()
{
    QApplication::clipboard()->clear();
}

// The clipboard keeps the text as it is given, in UTF-8: a copied outline of
// a large register is tens of megabytes, and held as Qt's own text it would
// take twice that until something else is copied.
void QtDriver::set_clipboard_text(const std::string& text)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    QApplication::clipboard()->setMimeData(data);
}

std::string QtDriver::clipboard_text()
{
    return str(QApplication::clipboard()->text());
}

// The bytes held are compared where they lie: text that the clipboard
// hands out as it was given is not converted or copied for the asking.
bool QtDriver::clipboard_holds_text(std::string_view text)
{
    const QMimeData* held = QApplication::clipboard()->mimeData();
    if (!held || !held->hasText())
        return false;
    const QByteArray bytes = held->data(QStringLiteral("text/plain"));
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())) == text;
}

bool QtDriver::set_clipboard_picture(const forms::Picture& picture)
{
    const QImage image(qstr(vb::resolve_path(picture.path())));
    if (image.isNull())
        return false;
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setImage(image);
    // A clipboard without a window system keeps nothing: ask it back.
    const QMimeData* held = clipboard->mimeData();
    return held && held->hasImage();
}

// ---- Outside the windows -------------------------------------------------------

bool QtDriver::open_document(const std::string& path)
{
    QString resolved = qstr(vb::resolve_path(path));
    if (!QFileInfo::exists(resolved))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(resolved));
}

forms::PrintResult QtDriver::print_html(const std::string& path, bool with_dialog)
{
    using Outcome = forms::PrintResult::Outcome;
    // The page the preview shows, when it shows this one: a long page is
    // held once.
    std::shared_ptr<SlicedPage> page = shown_or_read(qstr(vb::resolve_path(path)));
    if (!page)
        return { Outcome::Failed, "The page cannot be read." };
    // A page written anew since it was shown is not printed: no dialog
    // opens for it, and the program says so as the view does.
    if (page->look_for_change())
        return { Outcome::PageChanged, "The page changed after it was shown." };
    QPrinter printer(QPrinter::HighResolution);
    if (with_dialog) {
        QPrintDialog dialog(&printer, box_owner());
        // A page range, copies, collation and the order of the sheets are
        // the print's to follow; the preview shows no sheets to call one
        // current and selects no text, so it offers neither.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
            | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
        choose_print_files_through_links(dialog);
        bool accepted = false;
        run_box(dialog, [&] { accepted = dialog.exec() == QDialog::Accepted; });
        if (!accepted)
            return { Outcome::Cancelled, {} };
    } else if (!has_printer()) {
        return { Outcome::Failed, "No printer is available." };
    }
    const bool had_keyboard = program_has_keyboard();
    QWidget* owner = box_owner();
    // A print system's queue is asked what became of the job; a file is
    // checked as it is written.
    const forms::PrintResult printed = prints_on_queue(printer) ? print_on_queue(*page, printer, owner)
                                                                : print_page_with_progress(*page, printer, owner);
    // The progress took the keyboard while it showed.
    if (had_keyboard)
        give_keyboard(shown_window(owner) ? owner : box_owner());
    return printed;
}

bool QtDriver::has_printer()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

std::unique_ptr<forms::DecodingQueue> QtDriver::decode_pictures() { return std::make_unique<ThreadPoolDecoding>(); }

double QtDriver::now()
{
    QDateTime now = QDateTime::currentDateTime();
    qint64 days = QDate(1899, 12, 30).daysTo(now.date());
    return static_cast<double>(days) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

void QtDriver::pause(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(std::max(0, milliseconds)));
}

forms::Twips QtDriver::text_width(const forms::Font& font, std::string_view text)
{
    // Measured in the font the views draw with, sized in pixels at the
    // model's twips per pixel; rounded up, so that a width made of it holds
    // the last pixel.
    const QFontMetricsF metrics(to_qfont(font));
    const double pixels = std::ceil(metrics.horizontalAdvance(qstr(std::string(text))));
    return to_twips_x(static_cast<int>(pixels));
}

forms::ScreenMetrics QtDriver::screen_metrics()
{
    forms::ScreenMetrics metrics;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return metrics;
    metrics.width_px = screen->geometry().width();
    metrics.height_px = screen->geometry().height();
    metrics.twips_per_pixel_x = static_cast<int>(std::lround(1440.0 / screen->logicalDotsPerInchX()));
    metrics.twips_per_pixel_y = static_cast<int>(std::lround(1440.0 / screen->logicalDotsPerInchY()));
    return metrics;
}

void QtDriver::end_program()
{
    if (m_ended)
        return;
    m_ended = true;
    set_program_ended(true);
    quit_modal(nullptr);
    m_modal_keeper->stop();
    for (auto& [timer, qt_timer] : m_timers)
        qt_timer->stop();
    for (auto& [form, window] : m_windows) {
        window->detach();
        window->hide();
    }
    // Boxes and dialogs still open close too, so that nothing waits.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    QApplication::exit(0);
}

}
