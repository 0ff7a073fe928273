#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qtview {

// A job on a queue of the print server (the one the print system's
// settings name), from its submission until the server says what became
// of it. Nothing is taken as printed on the server's silence: a submission
// is checked against the server's answer, and the job is followed until it
// is done, or has failed, or waits on a queue that cannot print it.
class PrintJob {
public:
    using Options = std::vector<std::pair<std::string, std::string>>;
    enum class State {
        Behind,   // waiting while the queue prints others' jobs, or held
        UnderWay, // being printed, or about to be on a queue with nothing else to do
        Printed,  // completed
        Failed,  // refused, canceled, aborted, or waiting on a queue that cannot print it
    };

    // A job for `printer` ("queue" or "queue/instance", as the print dialog
    // names it), with the options of the queue's own settings and then
    // `options` over them.
    PrintJob(std::string printer, std::string title, Options options);
    // A job handed over only partly, or given up, is canceled on the server.
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Sends the PDF file as the job's document, a piece at a time;
    // `carry_on` hears how far, in percent, and ends the sending with
    // false (the job is then canceled). False when the server refused the
    // job or the sending was ended; failure() says why.
    bool send(const std::string& pdf_path, const std::function<bool(int percent)>& carry_on);
    // Asks the server once how the job stands.
    State state();
    // Gives the job up on the server, wherever it stands.
    void cancel();

    // The server's word on a job that failed, for the user.
    const std::string& failure() const { return m_failure; }
    // The server refused the job for its queue accepting none at all.
    bool queue_accepts_no_jobs() const { return m_accepts_no_jobs; }
    int id() const { return m_id; }

private:
    bool fail(std::string why);
    bool refused_by_server();
    std::string queue_message() const;

    std::string m_queue;
    std::string m_instance;
    std::string m_title;
    Options m_options;
    int m_id = 0;
    bool m_sent = false;
    bool m_over = false; // the server is done with it, or it was canceled
    bool m_printed = false;
    bool m_accepts_no_jobs = false;
    std::string m_failure;
};

}
