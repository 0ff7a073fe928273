#include "services/HostLog.h"

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/com/ComObject.h"
#include "platform/com/HostLibrary.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"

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

namespace {

// A fresh host library object pointed at the log folder, with each step
// skipped on failure, as the host's log is never worth failing an
// operation for; none when the library cannot be had.
std::shared_ptr<com::HostLibrary> LogSession(const std::string& log_folder)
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
    vb::skip_on_error([&] { library->MivoPath(log_folder); });
    return library;
}

std::string LogText(const std::string& text) { return text + " (Keldor)"; }

}

void WriteHostLog(const std::string& text)
{
    const auto library = LogSession(state().paths.gLogPath);
    if (!library)
        return;
    vb::skip_on_error([&] { library->writeLog(LogText(text), state().account.gUserName); });
}

void WriteHostLogLines(const std::vector<std::string>& texts) { WriteHostLogLines(texts, CurrentLogAuthor()); }

LogAuthor CurrentLogAuthor() { return { state().account.gUserName, state().paths.gLogPath }; }

void WriteHostLogLines(const std::vector<std::string>& texts, const LogAuthor& author)
{
    if (texts.empty())
        return;
    const auto library = LogSession(author.log_folder);
    if (!library)
        return;
    std::vector<std::string> lines;
    lines.reserve(texts.size());
    for (const std::string& text : texts)
        lines.push_back(LogText(text));
    vb::skip_on_error([&] { library->writeLogLines(lines, author.user_name); });
}

void install_failure_report_sink()
{
    static HostReportSink sink;
    vb::set_failure_report_sink(&sink);
}

}
