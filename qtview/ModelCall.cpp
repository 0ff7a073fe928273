#include "qtview/ModelCall.h"

#include "platform/forms/App.h"
#include "platform/forms/Driver.h"
#include "platform/forms/FreedMemory.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "qtview/TitleRoom.h"

#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <utility>

namespace qtview {

namespace {

int g_depth = 0;
bool g_ended = false;
bool g_freed = false; // since memory was last given back
ErrorReporter g_reporter;

void report(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    if (g_reporter) {
        g_reporter(text);
        return;
    }
    if (!forms::has_driver()) {
        QMessageBox box(QMessageBox::Critical, QString::fromStdString(forms::app().title),
            QString::fromStdString(text), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        keep_room_for_title(box);
        box.exec();
        return;
    }
    // The driver's own box: it belongs to the window in sight and stays
    // within reach as every box does.
    try {
        forms::driver().message_box({ text, forms::vbOKOnly | forms::vbCritical, forms::app().title });
    } catch (const forms::ProgramEnded&) {
    }
    if (!g_ended)
        forms::driver().end_program();
}

// Windows that unloaded are kept until no handler of theirs can still run:
// once the calls that could hold them have returned and the event they came
// from is done. What a closed window held goes back to the system once the
// model's window and Qt's have gone, whichever goes last.
void release_when_idle()
{
    QTimer::singleShot(0, [] {
        if (forms::release_unloaded(g_depth) > 0)
            g_freed = true;
        if (std::exchange(g_freed, false))
            // The memory of a large closed window (a tree of half a million
            // nodes) lies below what was allocated after it: the allocator
            // would keep it for the rest of the session. Handed back apart
            // from the windows, after the nodes being freed there.
            forms::return_freed_memory_apart();
    });
}

}

bool model_call(const std::function<void()>& call)
{
    if (g_ended)
        return false;
    ++g_depth;
    struct Leave {
        ~Leave()
        {
            --g_depth;
            release_when_idle();
        }
    } leave;
    try {
        call();
        return true;
    } catch (const forms::ProgramEnded&) {
    } catch (const vb::Error& error) {
        report("Run-time error '" + std::to_string(error.number()) + "':\n\n" + error.description());
    } catch (const std::exception& error) {
        report(std::string("Run-time error:\n\n") + error.what());
    } catch (...) {
        report("Run-time error");
    }
    return false;
}

int model_call_depth() { return g_depth; }

void window_gone()
{
    g_freed = true;
    release_when_idle();
}

void set_error_reporter(ErrorReporter reporter) { g_reporter = std::move(reporter); }

void set_program_ended(bool ended) { g_ended = ended; }
bool program_ended() { return g_ended; }

}
