#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/HostLibrary.h"
#include "platform/vb/Error.h"

namespace services {

// One use of the host library: a fresh object, given the access value and
// then the host's date format before any other call. Raises when the library
// cannot be created or refuses either assignment; release the object after
// the calls.
std::shared_ptr<com::HostLibrary> HostLibrarySession();
// The same with only the access value assigned, for callers that set other
// members before the date format.
std::shared_ptr<com::HostLibrary> CreateHostLibrary();

// Writes one line that follows no change to the host's log (a failure
// report, what the About box could not load): the text with " (Keldor)"
// and the account's name. A change's lines are recorded with the change
// (LogWithChange). Each line uses its own host library object. Where lines
// of changes wait, it waits behind them in the outbox and is written with
// them; no other work of the outbox is done for it. Never fails towards its
// caller: a line the log does not take waits in the equipment database's
// outbox for a later drain, and the user is told once, until the log takes
// a line again. Where no host library is installed there is nothing to
// write to, and nothing is told.
void WriteHostLog(const std::string& text);

// A fresh host library object pointed at this site's log folder, with each
// step skipped on failure, as the host's log is never worth failing an
// operation for; none when the library cannot be had.
std::shared_ptr<com::HostLibrary> HostLogSession();
// A text as this program's lines stand in the host's log: " (Keldor)" after it.
std::string HostLogText(const std::string& text);

// Whether the lines the log did not take wait for a later start to write
// them, or are lost.
enum class LogLinesKept { Yes, No };
// Tells the user that the host's log could not take lines of work that was
// done, and why: once for all the lines of one piece of work.
void TellLogNotWritten(const vb::Error& failure, LogLinesKept kept);

// Connects the failure reports of guarded blocks to the host log and to a
// critical message box with an OK button.
void install_failure_report_sink();

}
