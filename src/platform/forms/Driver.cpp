/*
 * Forwards the model's dialogs, event pumping and document opening to the one installed driver,
 * and supplies defaults for drivers that neither decode pictures nor measure text. The driver
 * pointer and the wait watcher are shared by the whole program. set_driver has to come first,
 * because the forwarding functions reach the driver through driver(), which throws while none is
 * set.
 */
#include "platform/forms/Driver.h"

#include "platform/forms/App.h"
#include "platform/forms/DecodingQueue.h"
#include "platform/forms/TextWidths.h"
#include "platform/vb/PathResolver.h"

#include <chrono>
#include <deque>
#include <stdexcept>

namespace forms {

namespace {

// Borrowed, never deleted here: the driver must outlive its use or be replaced through set_driver.
Driver* g_driver = nullptr;

UserWaitWatcher& user_wait_watcher()
{
    // Built on first use, so it is ready even for a call made during static initialization.
    static UserWaitWatcher watcher;
    return watcher;
}

class UndecodedPictures : public DecodingQueue {
public:
    void add(const Picture& picture, Twips, Twips) override { m_pictures.push_back(picture); }

    std::optional<Picture> take() override
    {
        // Nothing is ever still decoding here, so nullopt can only mean an empty queue.
        if (m_pictures.empty())
            return std::nullopt;
        Picture next = std::move(m_pictures.front());
        m_pictures.pop_front();
        return next;
    }

private:
    std::deque<Picture> m_pictures;
};

}

std::unique_ptr<DecodingQueue> Driver::decode_pictures() { return std::make_unique<UndecodedPictures>(); }

Twips Driver::text_width(const Font& font, std::string_view text) { return estimated_text_width(font, text); }

double Driver::monotonic_seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<int> MessageBoxRequest::answers() const
{
    // Style 36 (vbYesNo + vbQuestion) masks to 36 & 7 = 4, giving Yes and No; 0 and the unlisted 6
    // and 7 get OK alone.
    switch (buttons()) {
    case vbOKCancel:
        return { vbOK, vbCancel };
    case vbAbortRetryIgnore:
        return { vbAbort, vbRetry, vbIgnore };
    case vbYesNoCancel:
        return { vbYes, vbNo, vbCancel };
    case vbYesNo:
        return { vbYes, vbNo };
    case vbRetryCancel:
        return { vbRetry, vbCancel };
    default:
        return { vbOK };
    }
}

Driver& driver()
{
    if (!g_driver)
        throw std::logic_error("no forms driver is set");
    return *g_driver;
}

void set_driver(Driver* driver)
{
    g_driver = driver;
}

bool has_driver()
{
    return g_driver != nullptr;
}

void end_program()
{
    driver().end_program();
    // Unwinds the callers once the driver's teardown has returned.
    throw ProgramEnded {};
}

void set_user_wait_watcher(UserWaitWatcher watcher) { user_wait_watcher() = std::move(watcher); }

void user_wait_begins(const std::string& what)
{
    if (const UserWaitWatcher& watcher = user_wait_watcher())
        watcher(what);
}

int MsgBox(std::string text, int style, std::string title)
{
    if (title.empty())
        title = app().title;
    // Must precede the move of title below, and follows the default so the watcher hears the title
    // shown.
    user_wait_begins(title);
    return driver().message_box({ std::move(text), style, std::move(title) });
}

std::string InputBox(std::string prompt, std::string title, std::string default_text)
{
    if (title.empty())
        title = app().title;
    user_wait_begins(title);
    // Cancelling and confirming an empty entry both return "", so callers cannot tell them apart.
    return driver().input_box({ std::move(prompt), std::move(title), std::move(default_text) }).value_or("");
}

void DoEvents()
{
    driver().do_events();
}

void DoEventsWhileBusy()
{
    driver().do_events_while_busy();
}

void WaitForEvents()
{
    driver().wait_for_events();
}

bool open_document(const std::string& stored_path)
{
    const vb::FoundPath found = vb::find_path(stored_path);
    if (found.ambiguous)
        return false; // no one of the files it fits is chosen for the user
    return driver().open_document(found.path);
}

}
