#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Error.h"
#include "services/HostLog.h"

namespace services {

// The host's log cannot take part in a database's transaction: a line
// written after a change's commit is lost when the program is killed
// before it, and one written before would tell of a change a kill then
// lost. So a change to the equipment database records its lines in its own
// transaction, as an entry of the database's outbox (services::
// DrainOutbox): the texts, the user's name, the change's time and where in
// the log they can stand at the earliest. After the commit whoever comes
// first writes them, once: the change's own run, another copy, or the next
// start. Each line carries the time of its change, and the lines keep the
// order of their changes, those of a change the log refused included.
//
// Writing them is looked up in the log, never trusted to a record of where
// a write began: a write stopped after its lines, or in their middle, is
// finished without a line standing twice, under the time the lines it left
// carry; a place the log no longer holds makes the lines be looked for
// under their own time from the log's start.

// Records `texts` for the host's log in the transaction `equipment` holds
// open on the equipment database for `attempt`, and writes them as soon as
// the attempt's commits are made, through that same file: no second
// opening of it stands between a commit and its lines. Raises as a failed
// statement of the transaction. Where no host library is installed there
// is no log, and nothing is recorded; nor is an empty text.
void LogWithChange(vb::Attempt& attempt, dao::Database& equipment, const std::vector<std::string>& texts);
void LogWithChange(vb::Attempt& attempt, dao::Database& equipment, const std::string& text);
// The same in a transaction the caller commits itself, after which it
// calls WriteWaitingLogLines.
void LogWithChange(dao::Database& equipment, const std::vector<std::string>& texts);

// Whether the user is told of lines the log refuses.
enum class LogRefusal {
    ToldOnce, // told once (TellLogNotWritten), until the log takes lines again
    Answered, // answered, for a caller that tells of it with its own work
};

// After the commit: writes the lines that wait (services::DrainOutbox, which
// also does the outbox's other work). Lines the log refuses stay for a later
// drain, and so do those after them; answers the log's failure then. Lines
// in another drain's hands are that drain's to write.
// What a drain does besides the lines.
enum class WaitingWork {
    All,          // the outbox's other work too
    LogLinesOnly, // the lines alone (a failure report runs no other work)
};
std::optional<vb::Error> WriteWaitingLogLines(
    LogRefusal refusal = LogRefusal::ToldOnce, WaitingWork work = WaitingWork::All);

// Keeps a line that follows no change (a failure report) and that the log
// refused, or that would overtake lines waiting: it waits in the outbox
// behind them, with the time it was meant for. Never raises.
LogLinesKept KeepLogLine(const std::string& text);

// An entry of the outbox that logs `text`, which follows no change of its
// own, with the time and the user of this moment, as the outbox keeps it
// (dao::PostToOutbox); none where no host library is installed.
struct LogLinesEntry {
    std::string body;
    std::string place;
};
std::optional<LogLinesEntry> LogLinesEntryFor(const std::string& text);

// For the start: writes the lines that runs killed after their commit left
// waiting, and those an earlier build noted beside the database
// (NotedLogLines), first; when the log refuses them they wait for a later
// start or drain, and the user is told so once.
void WriteLogLinesKilledRunsLeft();

// The outbox's kind of log lines.
inline constexpr const char* kLogLinesKind = "host log lines";

// The body and the place of an entry of log lines, as the outbox keeps them.
struct LoggedLines {
    std::string user_name;
    double when {};
    std::vector<std::string> texts;
};
std::string LoggedLinesBody(const std::string& user_name, double when, const std::vector<std::string>& texts);
std::string LoggedLinesBody(const LoggedLines& lines);
std::optional<LoggedLines> ReadLoggedLines(const std::string& body);
std::string LogPlaceText(const std::optional<com::LogPlace>& place);
std::optional<com::LogPlace> ReadLogPlace(const std::string& text);

}
