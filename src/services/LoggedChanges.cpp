#include "services/LoggedChanges.h"

#include <charconv>
#include <cmath>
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

// One entry's lines to the log, each once; waits while the log refuses
// them, and without a word while no host library is installed.
OutboxWork write_entry(const dao::OutboxEntry& entry, const std::string& body)
{
    std::optional<LoggedLines> lines = ReadLoggedLines(body);
    if (!lines)
        return {}; // no lines of this program's making: nothing to write
    if (!installed())
        return { false };
    const std::shared_ptr<com::HostLibrary> library = HostLogSession();
    if (!library)
        vb::raise(vb::errc::kCannotCreateObject, "ActiveX component can't create object");
    // In place: an import's are a hundred thousand.
    for (std::string& text : lines->texts)
        text = HostLogText(text);
    const com::LogPlace after
        = library->writeLogLinesOnce(lines->texts, lines->user_name, lines->when, ReadLogPlace(entry.place));
    state().gLogFailureTold = false;
    g_lines_written += lines->texts.size();
    return { true, std::nullopt, LogPlaceText(after) };
}

void install_worker()
{
    static const bool registered = [] {
        RegisterOutboxWorker(kLogLinesKind, write_entry);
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
std::optional<vb::Error> write_waiting(dao::Database* equipment, LogRefusal refusal)
{
    install_worker();
    const OutboxWaiting waiting = equipment ? DrainOutbox(*equipment) : DrainOutbox();
    const auto log = waiting.find(kLogLinesKind);
    if (log == waiting.end() || !log->second)
        return std::nullopt;
    // One box while the log takes no line, however many lines it refuses.
    if (refusal == LogRefusal::ToldOnce && !std::exchange(state().gLogFailureTold, true))
        TellLogNotWritten(*log->second, LogLinesKept::Yes);
    return log->second;
}

void post(dao::Database& equipment, const std::vector<std::string>& texts)
{
    install_worker();
    const std::optional<com::LogPlace> place = log_end_now();
    dao::PostToOutbox(
        equipment, kLogLinesKind, LoggedLinesBody(state().account.gUserName, vb::Now(), texts), LogPlaceText(place));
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
    if (const std::optional<double> date = read_number<double>(*when); date && std::isfinite(*date))
        lines.when = *date;
    else
        return std::nullopt;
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

std::optional<vb::Error> WriteWaitingLogLines(LogRefusal refusal) { return write_waiting(nullptr, refusal); }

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
