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

// Writes one line to the host's log: the text with " (Keldor)" and the
// account's name. Each line uses its own host library object. Never fails
// towards its caller: a line the log does not take waits beside the
// equipment database for a later start to write it (NotedLogLines), and the
// user is told once, until the log takes a line again. Where no host
// library is installed there is nothing to write to, and nothing is told.
void WriteHostLog(const std::string& text);
// Writes lines to the host's log in one go: one host library object, one
// hand-over and one flush to disk for all, in the order given, for work that
// logs many lines after one commit. Never raises; answers the failure when
// the log did not take the lines, none when it did or when no host library
// is installed to take them.
std::optional<vb::Error> WriteHostLogLines(const std::vector<std::string>& texts);
// The same for lines noted for a later start: `starting` learns where in
// the log they begin just before the first of them is written; when it
// raises, nothing is written.
std::optional<vb::Error> WriteHostLogLines(const std::vector<std::string>& texts,
    const com::LogRunStarting& starting);
// For a start after a kill, the lines of a run that the kill stopped, under
// the name of the user who did its work and into this site's own log: those
// that do not stand whole where the run's last write began at `start`, or
// all of them when none began. `starting` learns where this write begins,
// as above. Answers as above.
std::optional<vb::Error> FinishHostLogLines(const std::vector<std::string>& texts, const std::string& user_name,
    const std::optional<com::LogRunStart>& start, const com::LogRunStarting& starting);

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
