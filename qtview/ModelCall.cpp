#include "qtview/ModelCall.h"

#include "platform/forms/App.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "qtview/TitleRoom.h"

#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace qtview {

namespace {

int g_depth = 0;
bool g_ended = false;
ErrorReporter g_reporter;

void report(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    if (g_reporter) {
        g_reporter(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(forms::app().title), QString::fromStdString(text),
        QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    keep_room_for_title(box);
    box.exec();
    if (forms::has_driver() && !g_ended)
        forms::driver().end_program();
}

// Windows that unloaded are kept until no handler of theirs can still run:
// once the outermost call has returned and the event it came from is done.
void release_when_idle()
{
    QTimer::singleShot(0, [] {
        if (g_depth == 0)
            forms::release_unloaded();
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
            if (--g_depth == 0)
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

void set_error_reporter(ErrorReporter reporter) { g_reporter = std::move(reporter); }

void set_program_ended(bool ended) { g_ended = ended; }
bool program_ended() { return g_ended; }

}
