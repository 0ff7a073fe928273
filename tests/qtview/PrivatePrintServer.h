#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>

namespace qtview::test {

// A print server (cupsd) of the test's own, in a folder of its own and
// listening on a socket there, with queues the test adds. The program in
// the test talks to it, and to no other, while it runs; it ends with the
// object, or with the test program.
//
// Its devices are programs of the test's own: "keep:PATH" writes each job
// to PATH and the copies the server asked for to PATH.copies; "each:FOLDER"
// keeps every job in FOLDER, named by its number; "broken:" fails as a
// device that is out of order does; "slow:PATH" writes the job to PATH
// after 20 seconds.
class PrivatePrintServer {
public:
    PrivatePrintServer();
    ~PrivatePrintServer();
    PrivatePrintServer(const PrivatePrintServer&) = delete;
    PrivatePrintServer& operator=(const PrivatePrintServer&) = delete;

    // False, with the reason, when no server could be started here.
    bool running() const { return m_running; }
    const std::string& why_not() const { return m_why_not; }

    // The folder the jobs are written to by "keep:" devices.
    QString output(const QString& name) const;
    QString socket() const;

    // Runs one of the print system's commands (lpadmin, cupsreject, ...)
    // against this server; false when it failed.
    bool command(const QString& program, const QStringList& arguments);
    // The jobs still on the queue, as the server lists them.
    QString jobs_left(const QString& queue);
    // The server's log of errors and jobs.
    QString log() const;
    // The jobs submitted to the queue, as the server logged each request:
    // accepted or refused.
    int jobs_submitted(const QString& queue) const;
    // The documents of the jobs an "each:" device kept in FOLDER, in the
    // order the server printed them.
    static QStringList kept_jobs(const QString& folder);

private:
    bool start();
    void write_files();

    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_cupsd;
    bool m_running = false;
    std::string m_why_not;
    QString m_previous_server;
    bool m_had_server = false;
};

// The default printer of the print system while the object lives.
class DefaultPrinter {
public:
    explicit DefaultPrinter(const QString& queue);
    ~DefaultPrinter();
    DefaultPrinter(const DefaultPrinter&) = delete;
    DefaultPrinter& operator=(const DefaultPrinter&) = delete;

private:
    std::optional<QString> m_before;
};

// The text of each sheet of a PDF, as a reader finds it (poppler's
// pdftotext).
QStringList sheets_of(const QString& pdf);

}
