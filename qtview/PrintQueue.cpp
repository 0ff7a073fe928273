#include "qtview/PrintQueue.h"

#include <cups/cups.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

namespace qtview {

namespace {

constexpr std::size_t kPiece = 64 * 1024;
constexpr int kConnectMs = 30000;

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

// The options a job carries, as libcups holds them.
class CupsOptions {
public:
    CupsOptions() = default;
    CupsOptions(const CupsOptions&) = delete;
    CupsOptions& operator=(const CupsOptions&) = delete;
    ~CupsOptions() { cupsFreeOptions(m_count, m_options); }
    void set(const char* name, const char* value) { m_count = cupsAddOption(name, value, m_count, &m_options); }
    bool has(const char* name) const { return cupsGetOption(name, m_count, m_options) != nullptr; }
    int count() const { return m_count; }
    cups_option_t* options() const { return m_options; }

private:
    int m_count = 0;
    cups_option_t* m_options = nullptr;
};

std::string printer_uri(const std::string& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
        queue.c_str());
    return uri;
}

// A request about the queue, or a job of it, as the user who printed.
Ipp request(ipp_op_t operation, const std::string& queue, std::vector<const char*> wanted)
{
    ipp_t* ipp = ippNewRequest(operation);
    ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri(queue).c_str());
    ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(ipp, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", static_cast<int>(wanted.size()),
        nullptr, wanted.data());
    return Ipp(ipp);
}

Ipp ask(Ipp question)
{
    Ipp answer(cupsDoRequest(CUPS_HTTP_DEFAULT, question.release(), "/"));
    if (answer && ippGetStatusCode(answer.get()) > IPP_STATUS_OK_CONFLICTING)
        return nullptr;
    return answer;
}

std::string text_of(ipp_t* ipp, const char* name)
{
    ipp_attribute_t* attribute = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
    const char* text = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
    return text ? text : "";
}

int number_of(ipp_t* ipp, const char* name)
{
    ipp_attribute_t* attribute = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
    return attribute ? ippGetInteger(attribute, 0) : 0;
}

bool holds(ipp_t* ipp, const char* name, const char* keyword)
{
    ipp_attribute_t* attribute = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
    return attribute && ippContainsString(attribute, keyword);
}

// The keywords of an attribute, when the server gives no sentence.
std::string keywords_of(ipp_t* ipp, const char* name)
{
    ipp_attribute_t* attribute = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
    std::string text;
    for (int i = 0; attribute && i < ippGetCount(attribute); ++i) {
        const char* keyword = ippGetString(attribute, i, nullptr);
        if (keyword && std::string(keyword) != "none")
            text += (text.empty() ? "" : ", ") + std::string(keyword);
    }
    return text;
}

// "what happened" and the server's reason: "Destination "x" is not
// accepting jobs: Out of paper".
std::string with_reason(std::string what, const std::string& reason)
{
    if (reason.empty() || what.find(reason) != std::string::npos)
        return what;
    while (!what.empty() && (what.back() == '.' || what.back() == ' '))
        what.pop_back();
    return what + ": " + reason;
}

std::string quoted(const std::string& queue) { return "\"" + queue + "\""; }

bool refused(ipp_status_t status) { return status > IPP_STATUS_OK_CONFLICTING; }

}

PrintJob::PrintJob(std::string printer, std::string title, Options options)
    : m_title(std::move(title))
    , m_options(std::move(options))
{
    const std::size_t slash = printer.find('/');
    m_queue = printer.substr(0, slash);
    if (slash != std::string::npos)
        m_instance = printer.substr(slash + 1);
}

PrintJob::~PrintJob()
{
    if (!m_sent)
        cancel();
}

bool PrintJob::send(const std::string& pdf_path, const std::function<bool(int percent)>& carry_on)
{
    std::ifstream file(pdf_path, std::ios::binary | std::ios::ate);
    if (!file)
        return fail("The printout cannot be read.");
    const auto size = static_cast<std::uint64_t>(file.tellg());
    file.seekg(0);

    CupsOptions options;
    for (const auto& [name, value] : m_options)
        options.set(name.c_str(), value.c_str());
    // The queue's own settings (of the instance chosen, where one is) count
    // where the print asks nothing else, as for any print of the system.
    const char* instance = m_instance.empty() ? nullptr : m_instance.c_str();
    if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, m_queue.c_str(), instance)) {
        for (int i = 0; i < dest->num_options; ++i)
            if (!options.has(dest->options[i].name))
                options.set(dest->options[i].name, dest->options[i].value);
        cupsFreeDests(1, dest);
    }

    // A connection of the job's own: a sending that is ended is cut off
    // there, and the job canceled on another.
    Connection http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr));
    if (!http)
        return fail(with_reason("The print server cannot be reached", cupsLastErrorString()));
    m_id = cupsCreateJob(http.get(), m_queue.c_str(), m_title.c_str(), options.count(), options.options());
    if (m_id <= 0) {
        m_id = 0;
        return refused_by_server();
    }
    const http_status_t started
        = cupsStartDocument(http.get(), m_queue.c_str(), m_id, m_title.c_str(), CUPS_FORMAT_PDF, 1);
    if (started != HTTP_STATUS_CONTINUE)
        return refused_by_server();
    std::vector<char> piece(kPiece);
    std::uint64_t sent = 0;
    while (sent < size) {
        file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<std::size_t>(file.gcount());
        if (got == 0)
            return fail("The printout cannot be read.");
        if (cupsWriteRequestData(http.get(), piece.data(), got) != HTTP_STATUS_CONTINUE)
            return refused_by_server();
        sent += got;
        if (!carry_on(static_cast<int>(100 * sent / std::max<std::uint64_t>(size, 1)))) {
            http.reset();
            cancel();
            return false;
        }
    }
    if (refused(cupsFinishDocument(http.get(), m_queue.c_str())))
        return refused_by_server();
    m_sent = true;
    return true;
}

PrintJob::State PrintJob::state()
{
    if (m_over)
        return m_printed ? State::Printed : State::Failed;
    Ipp question = request(
        IPP_OP_GET_JOB_ATTRIBUTES, m_queue, { "job-state", "job-state-reasons", "job-printer-state-message" });
    ippAddInteger(question.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", m_id);
    const Ipp job = ask(std::move(question));
    if (!job) {
        fail(with_reason("The print server gives no word on the job", cupsLastErrorString()));
        m_over = true;
        return State::Failed;
    }
    const int state = number_of(job.get(), "job-state");
    std::string reason = text_of(job.get(), "job-printer-state-message");
    if (reason.empty())
        reason = keywords_of(job.get(), "job-state-reasons");
    const std::string printer = quoted(m_queue);
    switch (state) {
    case IPP_JSTATE_COMPLETED:
        m_over = true;
        m_printed = true;
        return State::Printed;
    case IPP_JSTATE_CANCELED:
        m_over = true;
        fail(with_reason("The job was canceled on the printer " + printer, reason));
        return State::Failed;
    case IPP_JSTATE_ABORTED:
        m_over = true;
        fail(with_reason("The printer " + printer + " gave up the job", reason));
        return State::Failed;
    case IPP_JSTATE_STOPPED:
        fail(with_reason("The job was stopped on the printer " + printer, reason));
        cancel();
        return State::Failed;
    default:
        break;
    }
    // Waiting or printing: on a stopped queue it waits for nobody knows how
    // long, and a device that failed leaves it waiting for another try.
    // Either way it is not printed, and is given up so that it does not
    // print later, unasked.
    const Ipp queue
        = ask(request(IPP_OP_GET_PRINTER_ATTRIBUTES, m_queue, { "printer-state", "printer-state-message" }));
    if (queue && number_of(queue.get(), "printer-state") == IPP_PSTATE_STOPPED) {
        fail(with_reason("The printer " + printer + " is stopped", text_of(queue.get(), "printer-state-message")));
        cancel();
        return State::Failed;
    }
    if (state != IPP_JSTATE_PROCESSING && holds(job.get(), "job-state-reasons", "resources-are-not-ready")) {
        fail(with_reason("The printer " + printer + " could not print the job", reason));
        cancel();
        return State::Failed;
    }
    // A job held (as the print dialog may ask) waits as one behind others.
    const bool queue_busy = queue && number_of(queue.get(), "printer-state") == IPP_PSTATE_PROCESSING;
    if (state == IPP_JSTATE_HELD || (state == IPP_JSTATE_PENDING && queue_busy))
        return State::Behind;
    return State::UnderWay;
}

void PrintJob::cancel()
{
    if (m_id <= 0 || m_over)
        return;
    m_over = true;
    cupsCancelJob2(CUPS_HTTP_DEFAULT, m_queue.c_str(), m_id, 0);
}

// The server's answer to the submission, with what the queue says of
// itself, read once the answer is kept: each request sets the last error.
bool PrintJob::refused_by_server()
{
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
        m_accepts_no_jobs = true;
    const std::string answer = cupsLastErrorString();
    return fail(with_reason(answer, queue_message()));
}

bool PrintJob::fail(std::string why)
{
    if (m_failure.empty())
        m_failure = why.empty() ? "Printer error" : std::move(why);
    return false;
}

// What the queue says of itself: "Out of paper", "Closed for repairs".
std::string PrintJob::queue_message() const
{
    const Ipp queue = ask(request(IPP_OP_GET_PRINTER_ATTRIBUTES, m_queue, { "printer-state-message" }));
    return queue ? text_of(queue.get(), "printer-state-message") : "";
}

}
