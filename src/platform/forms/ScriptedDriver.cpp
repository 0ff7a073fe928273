/*
 * Plays the user and the desktop for forms under test. Message boxes, input boxes, file and colour
 * dialogs and modal windows are recorded first and then settled from queues the test filled, so a
 * request that ends in ScriptError is still on record. Picture decoding and queued actions move on
 * only in do_events(), which wait_for_events() also goes through; events run while busy have a
 * queue of their own. Decoding queues enter themselves in the driver by address, so they must be
 * destroyed before it.
 */
#include "platform/forms/ScriptedDriver.h"

#include "platform/forms/DecodingQueue.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Timer.h"
#include "platform/forms/Windows.h"

#include <algorithm>
#include <limits>

namespace forms {

ScriptedDriver::ScriptedDriver() = default;
ScriptedDriver::~ScriptedDriver() = default;

// ---- Message boxes ------------------------------------------------------------

void ScriptedDriver::answer(int answer)
{
    // Wrapped as a function that ignores its request, so fixed and computed answers share one
    // queue and keep their order.
    m_box_answers.push_back([answer](const MessageBoxRequest&) { return answer; });
}

void ScriptedDriver::answer_with(BoxAnswer answer)
{
    m_box_answers.push_back(std::move(answer));
}

const ScriptedDriver::Box& ScriptedDriver::last_box() const
{
    // The reference points into m_boxes, so it holds only until the next box is shown or
    // clear_boxes() runs.
    if (m_boxes.empty())
        throw ScriptError("no message box was shown");
    return m_boxes.back();
}

int ScriptedDriver::message_box(const MessageBoxRequest& request)
{
    Box box { request.text, request.title, request.style, request.buttons(), request.icon(), request.default_button(), 0 };
    m_boxes.push_back(box);
    // Remembered by index, not by reference: the answer function may itself show a box, and the
    // vector may then move its elements.
    std::size_t at = m_boxes.size() - 1;
    int answer = vbOK;
    if (!m_box_answers.empty()) {
        // Taken off the queue before it is called, so a box shown from inside the function gets
        // the following answer and not this one again.
        BoxAnswer next = std::move(m_box_answers.front());
        m_box_answers.pop_front();
        answer = next(request);
    } else if (request.buttons() != vbOKOnly) {
        throw ScriptError("no answer queued for the box \"" + request.text + "\"");
    }
    auto answers = request.answers();
    // A vbOK queued for a Yes/No box, for example, stops here, and the recorded box keeps answer
    // 0.
    if (std::find(answers.begin(), answers.end(), answer) == answers.end())
        throw ScriptError("the box \"" + request.text + "\" has no button for answer " + std::to_string(answer));
    m_boxes[at].answer = answer;
    return answer;
}

// ---- Input boxes and dialogs ------------------------------------------------------

void ScriptedDriver::input(std::string answer)
{
    m_inputs.emplace_back([answer = std::move(answer)](const InputBoxRequest&) { return answer; });
}
void ScriptedDriver::cancel_input()
{
    // Cancelling is a queued answer with no value, which is not the same as an empty queue: that
    // one throws.
    m_inputs.emplace_back([](const InputBoxRequest&) { return std::nullopt; });
}
void ScriptedDriver::take_offered_input()
{
    // The offered text is read when the box appears, so a test need not know it beforehand.
    m_inputs.emplace_back([](const InputBoxRequest& request) { return request.default_text; });
}

std::optional<std::string> ScriptedDriver::input_box(const InputBoxRequest& request)
{
    m_input_boxes.push_back(request);
    if (m_inputs.empty())
        throw ScriptError("no answer queued for the input box \"" + request.prompt + "\"");
    const auto answer = std::move(m_inputs.front());
    m_inputs.pop_front();
    return answer(request);
}

void ScriptedDriver::choose_file(std::string path) { m_files.emplace_back(std::move(path)); }
void ScriptedDriver::cancel_file_dialog() { m_files.emplace_back(std::nullopt); }

std::optional<std::string> ScriptedDriver::file_dialog(const FileDialogRequest& request)
{
    m_file_dialogs.push_back(request);
    if (m_files.empty())
        throw ScriptError("no answer queued for the file dialog \"" + request.title + "\"");
    auto answer = std::move(m_files.front());
    m_files.pop_front();
    return answer;
}

void ScriptedDriver::choose_color(Color color) { m_colors.emplace_back(color); }
void ScriptedDriver::cancel_color_dialog() { m_colors.emplace_back(std::nullopt); }

std::optional<Color> ScriptedDriver::color_dialog(const ColorDialogRequest& request)
{
    m_color_dialogs.push_back(request);
    if (m_colors.empty())
        throw ScriptError("no answer queued for the colour dialog");
    auto answer = m_colors.front();
    m_colors.pop_front();
    return answer;
}

// ---- Windows ------------------------------------------------------------------

void ScriptedDriver::on_modal(std::string form_name, ModalScript script)
{
    m_modal_scripts.emplace_back(std::move(form_name), std::move(script));
}

void ScriptedDriver::form_shown(Form& form) { m_shown.push_back(form.name()); }

void ScriptedDriver::paint_shown(Form& form) { m_painted_when_shown.push_back(form.name()); }

// The set holds bare addresses, so a window leaves it on hiding as well as on unloading. One that
// is shown again is not top-most until set_top_most() is called anew.
void ScriptedDriver::form_hidden(Form& form) { m_top_most.erase(&form); }

void ScriptedDriver::form_unloaded(Form& form) { m_top_most.erase(&form); }

void ScriptedDriver::run_modal(Form& form)
{
    m_modal_shown.push_back(form.name());
    // The first script with this name is taken, wherever it stands: scripts for different windows
    // may be queued in any order, while those for one window run in the order queued.
    auto it = std::find_if(m_modal_scripts.begin(), m_modal_scripts.end(),
        [&](const auto& entry) { return entry.first == form.name(); });
    if (it == m_modal_scripts.end())
        throw ScriptError("no script for the modal window " + form.name());
    // Moved out and erased before it runs, because the script may open further modal windows or
    // queue scripts, and either would invalidate the iterator.
    ModalScript script = std::move(it->second);
    m_modal_scripts.erase(it);
    script(form);
    // Hiding is enough to count as closed. The form object itself must outlive its script, since
    // it is asked here.
    if (form.loaded() && form.visible())
        throw ScriptError("the script left the modal window " + form.name() + " open");
}

void ScriptedDriver::set_top_most(Form& form, bool on)
{
    if (on)
        m_top_most.insert(&form);
    else
        m_top_most.erase(&form);
}

void ScriptedDriver::choose_menu(std::string item_name)
{
    m_menu_choices.push_back(std::move(item_name));
}

Menu* ScriptedDriver::popup_menu(Form& form, Menu& menu)
{
    if (m_menu_choices.empty())
        throw ScriptError("no choice queued for the pop-up menu " + menu.name());
    std::string choice = std::move(m_menu_choices.front());
    m_menu_choices.pop_front();
    if (choice.empty())
        return nullptr;
    // The cast gives null for a name that belongs to another kind of control. The entry must sit
    // directly in this menu, so one inside a submenu is refused too.
    auto* item = dynamic_cast<Menu*>(form.find(choice));
    if (!item || item->container() != &menu || !item->visible())
        throw ScriptError("the pop-up menu " + menu.name() + " offers no entry " + choice);
    return item;
}

// ---- Events and timers ----------------------------------------------------------

void ScriptedDriver::at_do_events(std::function<void()> action)
{
    m_pending.push_back(std::move(action));
}

void ScriptedDriver::do_events()
{
    ++m_do_events_count;
    // Decoding comes before the actions, so an action already finds the pictures this event
    // decoded.
    decode_queued();
    // The whole queue is taken out first. An action that queues another leaves it for the next
    // DoEvents, and a nested do_events() does not run the same actions twice. The clear() is
    // needed because a moved-from deque is not guaranteed to be empty.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& action : pending)
        action();
}

void ScriptedDriver::wait_for_events()
{
    // Checked before do_events(), so a failed wait is not counted, while one that succeeds adds to
    // do_events_count().
    if (m_pending.empty() && !decoding_goes_on())
        throw ScriptError("the program waits for events, and the script brings none");
    do_events();
}

void ScriptedDriver::at_busy_do_events(std::function<void()> action) { m_busy_pending.push_back(std::move(action)); }

void ScriptedDriver::do_events_while_busy()
{
    ++m_busy_do_events_count;
    // The watcher runs ahead of the queued actions and so sees the windows before those change
    // anything. No pictures are decoded here.
    if (m_busy_watcher)
        m_busy_watcher();
    auto pending = std::move(m_busy_pending);
    m_busy_pending.clear();
    for (auto& action : pending)
        action();
}

void ScriptedDriver::arm_timer(Timer& timer) { m_armed.insert(&timer); }
void ScriptedDriver::disarm_timer(Timer& timer) { m_armed.erase(&timer); }

bool ScriptedDriver::fire_timer(Timer& timer)
{
    // A tick does not disarm the timer here, so a test can fire it again and again until
    // disarm_timer() is called.
    if (!is_armed(timer))
        return false;
    return timer.tick();
}

// ---- Outside the windows ----------------------------------------------------------

void ScriptedDriver::clear_clipboard()
{
    m_clipboard_text.clear();
    m_clipboard_picture = {};
}

void ScriptedDriver::set_clipboard_text(const std::string& text)
{
    // A refused text leaves the earlier one in place, without an error.
    if (!m_clipboard_refuses)
        m_clipboard_text = text;
}
std::string ScriptedDriver::clipboard_text() { return m_clipboard_text; }
bool ScriptedDriver::set_clipboard_picture(const Picture& picture)
{
    if (!m_clipboard_takes_pictures || picture.empty())
        return false;
    m_clipboard_picture = picture;
    return true;
}

bool ScriptedDriver::open_document(const std::string& path)
{
    m_opened.push_back(path);
    return m_open_result;
}

PrintResult ScriptedDriver::print_html(const std::string& path, bool with_dialog)
{
    using Outcome = PrintResult::Outcome;
    // A fixed answer outranks a failure reason, and that outranks m_print_result.
    if (m_print_answer) {
        m_print_jobs.push_back({ path, with_dialog, m_print_answer->outcome == Outcome::Printed });
        return *m_print_answer;
    }
    const bool printed = m_print_result && m_print_failure.empty();
    m_print_jobs.push_back({ path, with_dialog, printed });
    if (!m_print_failure.empty())
        return { Outcome::Failed, m_print_failure };
    if (printed)
        return { Outcome::Printed, {} };
    // With m_print_result false and no failure reason, a print through the dialog answers
    // Cancelled and one without it Failed.
    return with_dialog ? PrintResult { Outcome::Cancelled, {} } : PrintResult { Outcome::Failed, "Printer error" };
}

void ScriptedDriver::pause(int milliseconds)
{
    m_paused += milliseconds;
    // The clock counts days, and a day has 86400000 milliseconds: pause(21600000) moves it from
    // 45000.5 to 45000.75 without any real waiting.
    m_now += milliseconds / 86400000.0;
}

// ---- Pictures decoded ahead ---------------------------------------------------------

// A queue whose pictures are decoded when the driver's script says: its
// decoded copy is only the size it was decoded for.
class ScriptedDriver::Decoding : public DecodingQueue {
public:
    explicit Decoding(ScriptedDriver& driver)
        : m_driver(driver)
    {
        // decode_queued() reaches the queue through this pointer, and the destructor takes it out
        // again.
        m_driver.m_decodings.push_back(this);
    }
    ~Decoding() override { std::erase(m_driver.m_decodings, this); }

    void add(const Picture& picture, Twips width, Twips height) override
    {
        m_driver.m_decode_requests.push_back({ picture.path(), width, height });
        m_queued.push_back({ picture, width, height });
    }

    std::optional<Picture> take() override
    {
        // No value means nothing is decoded yet, even if pictures still wait. A picture that could
        // not be decoded comes out as an empty Picture instead.
        if (m_decoded.empty())
            return std::nullopt;
        Picture next = std::move(m_decoded.front());
        m_decoded.pop_front();
        return next;
    }

    bool waiting() const { return !m_queued.empty(); }

    // Decodes up to `budget` pictures; answers how many.
    int decode(int budget)
    {
        int done = 0;
        for (; done < budget && !m_queued.empty(); ++done) {
            // The names bind to a new object moved from the front entry, so they stay valid after
            // the pop.
            const auto [picture, width, height] = std::move(m_queued.front());
            m_queued.pop_front();
            // A failure still fills its place and uses up budget, so results come out one for one
            // in the order of add().
            if (m_driver.m_undecodable.count(picture.path()))
                m_decoded.emplace_back();
            else
                m_decoded.push_back(picture.with_decoded(std::make_shared<DecodedPicture>(width, height)));
        }
        return done;
    }

private:
    struct Queued {
        Picture picture;
        Twips width;
        Twips height;
    };

    ScriptedDriver& m_driver;
    std::deque<Queued> m_queued;
    std::deque<Picture> m_decoded;
};

std::unique_ptr<DecodingQueue> ScriptedDriver::decode_pictures() { return std::make_unique<Decoding>(*this); }

void ScriptedDriver::decode_queued()
{
    // One budget serves all queues, in the order they were created: at 3 per event, with 2 and 4
    // pictures waiting, the first queue decodes 2 and the second 1.
    int budget = m_decode_per_event.value_or(std::numeric_limits<int>::max());
    for (Decoding* decoding : m_decodings) {
        const int done = decoding->decode(budget);
        budget -= done;
        m_pictures_decoded += done;
    }
}

bool ScriptedDriver::decoding_goes_on() const
{
    // An unset optional compares unequal to 0, so the default of no limit counts as going on and
    // only an explicit 0 holds the pictures back.
    return m_decode_per_event != 0
        && std::any_of(m_decodings.begin(), m_decodings.end(), [](const Decoding* d) { return d->waiting(); });
}

ScopedScriptedDriver::ScopedScriptedDriver()
{
    // Leftover windows go before this driver is installed, so their closing does not end up in its
    // records.
    reset_windows();
    screen().clear_override();
    set_driver(this);
}

ScopedScriptedDriver::~ScopedScriptedDriver()
{
    // Windows are dropped while this driver is still installed and its members still exist, so
    // anything they report on closing has somewhere to go. Only then is the pointer to it
    // withdrawn.
    reset_windows();
    screen().clear_override();
    set_driver(nullptr);
}

}
