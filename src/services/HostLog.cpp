#include "services/HostLog.h"

#include "services/LoggedChanges.h"
#include "services/Databases.h"
#include "platform/dao/Database.h"
#include "platform/dao/Outbox.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/com/ComObject.h"
#include "platform/com/HostLibrary.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"

#include <functional>
#include <utility>

namespace services {

namespace {

class HostReportSink : public vb::FailureReportSink {
public:
    void write_log(const std::string& line) override { WriteHostLog(line); }
    void critical_box(const std::string& text, const std::string& title) override
    {
        forms::MsgBox(text, forms::vbCritical + forms::vbOKOnly, title);
    }
};

}

std::shared_ptr<com::HostLibrary> CreateHostLibrary()
{
    auto library = com::create<com::HostLibrary>(com::kHostLibraryProgId);
    library->BSLMS(HostAccessValue());
    return library;
}

std::shared_ptr<com::HostLibrary> HostLibrarySession()
{
    auto library = CreateHostLibrary();
    library->setDTFormat(state().flags.gDateFormat);
    return library;
}

std::shared_ptr<com::HostLibrary> HostLogSession()
{
    // Where no host library is installed there is nothing to write to;
    // asking first spares a raised and caught failure per line.
    if (!com::is_registered(com::kHostLibraryProgId))
        return nullptr;
    std::shared_ptr<com::HostLibrary> library;
    vb::skip_on_error([&] { library = com::create<com::HostLibrary>(com::kHostLibraryProgId); });
    if (!library)
        return nullptr; // every further call would fail the same way
    vb::skip_on_error([&] { library->BSLMS(HostAccessValue()); });
    vb::skip_on_error([&] { library->setDTFormat(state().flags.gDateFormat); });
    vb::skip_on_error([&] { library->MivoPath(state().paths.gLogPath); });
    return library;
}

std::string HostLogText(const std::string& text) { return text + " (Keldor)"; }

namespace {

// Runs one hand-over of lines to the library; answers its failure.
std::optional<vb::Error> hand_over(const std::function<void(com::HostLibrary&)>& write)
{
    // Where no host library is installed there is nothing to write to.
    if (!com::is_registered(com::kHostLibraryProgId))
        return std::nullopt;
    try {
        const auto library = HostLogSession();
        if (!library)
            vb::raise(vb::errc::kCannotCreateObject, "ActiveX component can't create object");
        write(*library);
    } catch (const vb::Error& failure) {
        return failure;
    }
    state().gLogFailureTold = false;
    return std::nullopt;
}

}

namespace {

// Whether lines of changes wait in the outbox: a line that follows no
// change then waits behind them.
bool log_lines_wait()
{
    bool wait = false;
    vb::skip_on_error([&] {
        dao::Database db = OpenEquipmentDb();
        vb::skip_on_error([&] { wait = dao::OutboxHolds(db, kLogLinesKind); });
        db.Close();
    });
    return wait;
}

void tell_once(const vb::Error& failure, LogLinesKept kept)
{
    // One box while the log takes no line, however many lines it refuses.
    if (!std::exchange(state().gLogFailureTold, true))
        TellLogNotWritten(failure, kept);
}

}

void WriteHostLog(const std::string& text)
{
    if (!com::is_registered(com::kHostLibraryProgId))
        return;
    // Behind the lines of changes that wait: those are written with it, and
    // nothing else of the outbox's work is done for a report.
    if (log_lines_wait() && KeepLogLine(text) == LogLinesKept::Yes) {
        if (const std::optional<vb::Error> failure = WriteWaitingLogLines(LogRefusal::Answered, WaitingWork::LogLinesOnly))
            tell_once(*failure, LogLinesKept::Yes);
        return;
    }
    const std::optional<vb::Error> failure = hand_over([&](com::HostLibrary& library) {
        library.writeLog(HostLogText(text), state().account.gUserName);
    });
    if (failure)
        tell_once(*failure, KeepLogLine(text));
}

void TellLogNotWritten(const vb::Error& failure, LogLinesKept kept)
{
    const std::string what_now = kept == LogLinesKept::Yes
        ? "The lines it should hold are kept, and Keldor writes them when it next starts and the log can be written."
        : "The lines it should hold of this work are lost.";
    vb::skip_on_error([&] {
        forms::MsgBox("The host log could not be written.\r\n(" + failure.format_last_error() + ")\r\n\r\n"
                + what_now,
            forms::vbExclamation + forms::vbOKOnly, "Log Not Written");
    });
}

void install_failure_report_sink()
{
    static HostReportSink sink;
    vb::set_failure_report_sink(&sink);
}

}
