#include "services/LoggedChanges.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/com/ComObject.h"
#include "platform/dao/Outbox.h"
#include "platform/forms/FreedMemory.h"
#include "platform/vb/CountedRecords.h"
#include "platform/vb/Dates.h"
#include "services/Databases.h"
#include "services/NotedLogLines.h"
#include "services/Outbox.h"
#include "services/SharedState.h"

namespace services {

namespace {

// The first record of a body says which form the rest has.
constexpr std::string_view kBodyForm = "1";

std::string number_text(double number)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, number);
    return error == std::errc {} ? std::string(text, end) : std::string();
}

template<typename Number>
std::optional<Number> read_number(std::string_view text)
{
    Number number {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

bool installed() { return com::is_registered(com::kHostLibraryProgId); }

// Lines written by this program's drains: a start that wrote many hands
// their memory back.
std::size_t g_lines_written = 0;
constexpr std::size_t kManyLines = 10000;

// The log the lines go to: the one lane of their work.
std::string log_lane() { return "host log " + state().paths.gLogPath; }

// An entry of log lines as the worker reads it: none for a body of
// another form (a later build's), which stays for a build that reads it;
// a body of this form that is broken is read as nothing to write (the
// empty read), which can never be written.
std::optional<OutboxPlan> plan_entry(const dao::OutboxEntry&, std::string_view body)
{
    std::string_view rest = body;
    if (vb::next_counted_record(rest) != kBodyForm)
        return std::nullopt;
    OutboxPlan plan { { log_lane() }, {} };
    if (std::optional<LoggedLines> lines = ReadLoggedLines(std::string(body)))
        plan.read = std::move(*lines);
    return plan;
}

// The lines of a run of entries to the log in one go, each once; they wait
// while the log refuses them, and without a word while no host library is
// installed.
std::vector<OutboxWork> write_entries(const std::vector<OutboxTask>& run)
{
    if (!installed())
        return { OutboxWork { OutboxWork::Outcome::Waits } };
    const std::shared_ptr<com::HostLibrary> library = HostLogSession();
    if (!library)
        vb::raise(vb::errc::kCannotCreateObject, "ActiveX component can't create object");
    std::vector<com::LogWork> works;
    std::vector<OutboxWork> answers;
    works.reserve(run.size());
    std::size_t lines_written = 0;
    for (const OutboxTask& task : run) {
        const LoggedLines* lines = std::any_cast<LoggedLines>(&task.plan->read);
        if (!lines) {
            answers.push_back({ OutboxWork::Outcome::NeverDone,
                vb::Error(vb::errc::kInvalidProcedureCall, "Keldor", "The log lines it keeps cannot be read.") });
            continue;
        }
        com::LogWork& work = works.emplace_back(com::LogWork { {}, lines->user_name, lines->when, ReadLogPlace(task.entry->place) });
        work.lines.reserve(lines->texts.size());
        for (const std::string& text : lines->texts)
            work.lines.push_back(HostLogText(text));
        lines_written += lines->texts.size();
        answers.push_back({ OutboxWork::Outcome::Done });
    }
    if (works.empty())
        return answers;
    std::optional<com::LogPlace> after;
    if (*run.front().kind_place)
        after = ReadLogPlace(**run.front().kind_place);
    const com::LogPlace written = library->writeLogWorksOnce(works, after);
    state().gLogFailureTold = false;
    g_lines_written += lines_written;
    for (auto answer = answers.rbegin(); answer != answers.rend(); ++answer)
        if (answer->outcome == OutboxWork::Outcome::Done) {
            answer->later_place = LogPlaceText(written);
            break;
        }
    return answers;
}

// Entries of a run at the most: each holds a place in the log, and an
// import's holds a hundred thousand lines.
constexpr std::size_t kEntriesPerWrite = 4096;

void install_worker()
{
    static const bool registered = [] {
        RegisterOutboxWorker(kLogLinesKind, { plan_entry, write_entries, kEntriesPerWrite });
        return true;
    }();
    (void)registered;
}

// Where lines of this moment can stand in the log at the earliest; none
// where the log cannot tell.
std::optional<com::LogPlace> log_end_now()
{
    std::optional<com::LogPlace> place;
    vb::skip_on_error([&] {
        if (const std::shared_ptr<com::HostLibrary> library = HostLogSession())
            place = library->logEnd();
    });
    return place;
}

// Drains the outbox, through `equipment` when given; answers the log's
// failure when lines wait, told once when `refusal` says so.
std::optional<vb::Error> write_waiting(dao::Database* equipment, LogRefusal refusal, WaitingWork work = WaitingWork::All)
{
    install_worker();
    const std::optional<std::string> only = work == WaitingWork::LogLinesOnly ? std::optional<std::string>(kLogLinesKind) : std::nullopt;
    const OutboxDrained drained = equipment ? DrainOutbox(*equipment, only) : DrainOutbox(only);
    const auto log = drained.waiting.find(kLogLinesKind);
    if (log == drained.waiting.end() || !log->second)
        return std::nullopt;
    // One box while the log takes no line, however many lines it refuses.
    if (refusal == LogRefusal::ToldOnce && !std::exchange(state().gLogFailureTold, true))
        TellLogNotWritten(*log->second, LogLinesKept::Yes);
    return log->second;
}

LogLinesEntry entry_of(const std::vector<std::string>& texts)
{
    install_worker();
    return { LoggedLinesBody(state().account.gUserName, vb::Now(), texts), LogPlaceText(log_end_now()) };
}

void post(dao::Database& equipment, const std::vector<std::string>& texts)
{
    const LogLinesEntry entry = entry_of(texts);
    dao::PostToOutbox(equipment, kLogLinesKind, entry.body, entry.place);
}

}

std::string LoggedLinesBody(const std::string& user_name, double when, const std::vector<std::string>& texts)
{
    std::string body;
    vb::add_counted_record(body, kBodyForm);
    vb::add_counted_record(body, user_name);
    vb::add_counted_record(body, number_text(when));
    for (const std::string& text : texts)
        vb::add_counted_record(body, text);
    return body;
}

std::string LoggedLinesBody(const LoggedLines& lines)
{
    return LoggedLinesBody(lines.user_name, lines.when, lines.texts);
}

std::optional<LoggedLines> ReadLoggedLines(const std::string& body)
{
    std::string_view rest = body;
    const std::optional<std::string_view> form = vb::next_counted_record(rest);
    const std::optional<std::string_view> user = vb::next_counted_record(rest);
    const std::optional<std::string_view> when = vb::next_counted_record(rest);
    if (form != kBodyForm || !user || !when)
        return std::nullopt;
    LoggedLines lines { std::string(*user), 0, {} };
    const std::optional<double> date = read_number<double>(*when);
    if (!date)
        return std::nullopt;
    // A time that is no date stops no line: the log gives it the time of
    // the line it follows.
    lines.when = vb::IsDateSerial(*date) ? *date : std::numeric_limits<double>::quiet_NaN();
    while (!rest.empty()) {
        const std::optional<std::string_view> text = vb::next_counted_record(rest);
        if (!text)
            return std::nullopt;
        lines.texts.emplace_back(*text);
    }
    return lines;
}

std::string LogPlaceText(const std::optional<com::LogPlace>& place)
{
    std::string text;
    if (!place)
        return text;
    vb::add_counted_record(text, std::to_string(place->offset));
    vb::add_counted_record(text, place->before);
    return text;
}

std::optional<com::LogPlace> ReadLogPlace(const std::string& text)
{
    std::string_view rest = text;
    const std::optional<std::string_view> offset = vb::next_counted_record(rest);
    const std::optional<std::string_view> before = vb::next_counted_record(rest);
    const std::optional<std::uint64_t> number = offset ? read_number<std::uint64_t>(*offset) : std::nullopt;
    if (!number || !before || !rest.empty())
        return std::nullopt;
    return com::LogPlace { *number, std::string(*before) };
}

void LogWithChange(dao::Database& equipment, const std::vector<std::string>& texts)
{
    if (texts.empty() || !installed())
        return;
    post(equipment, texts);
}

void LogWithChange(vb::Attempt& attempt, dao::Database& equipment, const std::vector<std::string>& texts)
{
    if (texts.empty() || !installed())
        return;
    post(equipment, texts);
    // After every commit of the attempt: a rename's siblings' files too.
    attempt.on_commit([equipment]() mutable { write_waiting(&equipment, LogRefusal::ToldOnce); });
}

void LogWithChange(vb::Attempt& attempt, dao::Database& equipment, const std::string& text)
{
    if (!text.empty())
        LogWithChange(attempt, equipment, std::vector<std::string> { text });
}

std::optional<LogLinesEntry> LogLinesEntryFor(const std::string& text)
{
    if (text.empty() || !installed())
        return std::nullopt;
    return entry_of({ text });
}

std::optional<vb::Error> WriteWaitingLogLines(LogRefusal refusal, WaitingWork work)
{
    return write_waiting(nullptr, refusal, work);
}

LogLinesKept KeepLogLine(const std::string& text)
{
    bool kept = false;
    vb::skip_on_error([&] {
        dao::Database db = OpenEquipmentDb();
        try {
            dao::Transaction transaction(db);
            post(db, { text });
            transaction.commit();
            kept = true;
        } catch (const vb::Error&) {
            vb::skip_on_error([&] { db.Close(); });
            throw;
        }
        db.Close();
    });
    return kept ? LogLinesKept::Yes : LogLinesKept::No;
}

void WriteLogLinesKilledRunsLeft()
{
    install_worker();
    const std::size_t written_before = g_lines_written;
    const std::optional<vb::Error> noted = TakeNotesOfAnEarlierBuild();
    const std::optional<vb::Error> waiting = WriteWaitingLogLines(LogRefusal::Answered);
    // The lines of a large run are many small blocks, which the allocator
    // would otherwise keep for the rest of the program.
    if (g_lines_written - written_before >= kManyLines)
        forms::return_freed_memory();
    if (const std::optional<vb::Error> failure = waiting ? waiting : noted) {
        state().gLogFailureTold = true;
        TellLogNotWritten(*failure, LogLinesKept::Yes);
    }
}

}
