/*
 * Runs a cupsd of the test's own in a temporary folder: the constructor writes its configuration
 * and devices, starts it, waits for its socket and only then points CUPS_SERVER there; the
 * destructor stops it and puts the variable back. Commands get the socket through their own
 * environment, while jobs are followed through the logs, lpstat and the files the devices write. A
 * failed start leaves the environment alone and the reason in m_why_not.
 */
#include "PrivatePrintServer.h"

#include "support/GenerousLimit.h"

#include <cups/cups.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace qtview::test {

namespace {

using namespace Qt::StringLiterals;

const QString kCupsd = u"/usr/sbin/cupsd"_s;
const QString kSystemBin = u"/usr/lib/cups"_s;
constexpr int kCommandMs = 30000;

bool write_file(const QString& path, const QByteArray& text, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return permissions == QFileDevice::Permissions {} || file.setPermissions(permissions);
}

// CUPS calls a device without arguments to list it, and for a job with the copies as fourth
// argument and the document as sixth, or on standard input when there is no sixth. The document is
// renamed into place last, so whoever waits for PATH finds it whole and PATH.copies already
// written.
const QByteArray kKeepDevice = R"(#!/bin/sh
# keep:PATH - the job's document to PATH, the copies asked for to PATH.copies
[ $# -eq 0 ] && { echo 'direct keep "Unknown" "Keeps each job"'; exit 0; }
path="${DEVICE_URI#keep:}"
if [ $# -ge 6 ]; then cat "$6" > "$path.part"; else cat > "$path.part"; fi
echo "$4" > "$path.copies"
mv "$path.part" "$path"
exit 0
)";

// each:FOLDER - every job kept, as FOLDER/job-NUMBER.pdf.
const QByteArray kEachDevice = R"sh(#!/bin/sh
[ $# -eq 0 ] && { echo 'direct each "Unknown" "Keeps every job"'; exit 0; }
path="${DEVICE_URI#each:}/job-$(printf '%06d' "$1")"
if [ $# -ge 6 ]; then cat "$6" > "$path.part"; else cat > "$path.part"; fi
mv "$path.part" "$path.pdf"
exit 0
)sh";

// slow:PATH - a device that takes its time: the job is printing a while.
const QByteArray kSlowDevice = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'direct slow "Unknown" "Slow"'; exit 0; }
sleep 20
path="${DEVICE_URI#slow:}"
cat "$6" > "$path"
exit 0
)";

// CUPS takes the ERROR: line from standard error as the device's message, and the exit status 1 as
// a failed job.
const QByteArray kBrokenDevice = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'direct broken "Unknown" "Out of order"'; exit 0; }
echo "ERROR: The device is out of order" >&2
exit 1
)";

}

PrivatePrintServer::PrivatePrintServer()
{
    m_had_server = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previous_server = qEnvironmentVariable("CUPS_SERVER");
    m_running = start();
    if (!m_running)
        return;
    // The program in the test asks this server from now on; libcups keeps
    // the server it asked first until it is told again.
    qputenv("CUPS_SERVER", socket().toLocal8Bit());
    cupsSetServer(nullptr);
}

PrivatePrintServer::~PrivatePrintServer()
{
    if (m_cupsd && m_cupsd->state() != QProcess::NotRunning) {
        // The server is stopped before the members go, as it still writes into m_folder, which
        // removes itself on destruction. If it has not ended within the limit it is killed.
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(keldor::testing::kGenerousLimitMs)) {
            m_cupsd->kill();
            m_cupsd->waitForFinished();
        }
    }
    if (m_had_server)
        qputenv("CUPS_SERVER", m_previous_server.toLocal8Bit());
    else
        qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

QString PrivatePrintServer::output(const QString& name) const { return m_folder.filePath(u"out/"_s + name); }

QString PrivatePrintServer::socket() const { return m_folder.filePath(u"cups.sock"_s); }

QString PrivatePrintServer::log() const
{
    QFile file(m_folder.filePath(u"log/error_log"_s));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Counts the requests in the access log that begin a job. Create-Job and Print-Job each stand for
// one job; the Send-Document that follows a Create-Job is left out, or such a job would count
// twice. The space after the queue's name keeps a queue named sheet from matching one named
// sheets.
int PrivatePrintServer::jobs_submitted(const QString& queue) const
{
    QFile file(m_folder.filePath(u"log/access_log"_s));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QString request = u"\"POST /printers/"_s + queue + u" "_s;
    int submitted = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (line.contains(request) && (line.contains(u" Create-Job "_s) || line.contains(u" Print-Job "_s)))
            ++submitted;
    return submitted;
}

QStringList PrivatePrintServer::kept_jobs(const QString& folder)
{
    QStringList jobs;
    // Sorting by name gives the order of the numbers because the device pads them to six digits:
    // job-000009 comes before job-000010. Documents still being written end in .part and do not
    // match.
    for (const QString& name : QDir(folder).entryList({ u"job-*.pdf"_s }, QDir::Files, QDir::Name))
        jobs.append(QDir(folder).filePath(name));
    return jobs;
}

void PrivatePrintServer::write_files()
{
    const QDir folder(m_folder.path());
    for (const QString& sub : { u"conf"_s, u"bin/backend"_s, u"spool"_s, u"cache"_s, u"state"_s, u"log"_s, u"out"_s })
        folder.mkpath(sub);
    // The server's helpers and filters are the system's; its devices are
    // the test's.
    for (const QString& sub : { u"daemon"_s, u"filter"_s, u"notifier"_s })
        QFile::link(kSystemBin + u'/' + sub, folder.filePath(u"bin/"_s + sub));
    // Run as the owner only: the server runs them as their owner.
    const auto owner_only = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    write_file(folder.filePath(u"bin/backend/keep"_s), kKeepDevice, owner_only);
    write_file(folder.filePath(u"bin/backend/each"_s), kEachDevice, owner_only);
    write_file(folder.filePath(u"bin/backend/broken"_s), kBrokenDevice, owner_only);
    write_file(folder.filePath(u"bin/backend/slow"_s), kSlowDevice, owner_only);
    // The socket is the only address listened on, so no network port is taken. Every operation is
    // allowed without a password, which lets the test add queues as an ordinary user.
    write_file(folder.filePath(u"conf/cupsd.conf"_s), (u"Listen "_s + socket() + uR"(
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
)"_s).toUtf8());
    const QString root = m_folder.path();
    // The spool, cache, state and logs all go below the folder; only DataDir is the system's. The
    // two log names must stay those that log() and jobs_submitted() open.
    write_file(folder.filePath(u"conf/cups-files.conf"_s),
        (u"ServerRoot "_s + root + u"/conf\nServerBin "_s + root + u"/bin\nRequestRoot "_s + root
            + u"/spool\nTempDir "_s + root + u"/spool\nCacheDir "_s + root + u"/cache\nStateDir "_s + root
            + u"/state\nDataDir /usr/share/cups\nErrorLog "_s + root + u"/log/error_log\nAccessLog "_s + root
            + u"/log/access_log\nPageLog "_s + root + u"/log/page_log\nPrintcap "_s + root
            + u"/state/printcap\nFileDevice No\nSandboxing Relaxed\n"_s)
            .toUtf8());
}

bool PrivatePrintServer::start()
{
    if (!QFileInfo(kCupsd).isExecutable()) {
        m_why_not = "no print server (cupsd) is installed";
        return false;
    }
    if (!m_folder.isValid()) {
        m_why_not = "no temporary folder";
        return false;
    }
    write_files();
    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    // The server ends with the test program, however that ends.
    m_cupsd->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd->start(kCupsd, { u"-f"_s, u"-c"_s, m_folder.filePath(u"conf/cupsd.conf"_s), u"-s"_s,
                               m_folder.filePath(u"conf/cups-files.conf"_s) });
    if (!m_cupsd->waitForStarted(kCommandMs)) {
        m_why_not = "cupsd does not start";
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // A started process does not listen yet; the socket's appearance is the sign waited for. The
    // loop also ends if cupsd exits, to report its output at once rather than after the limit.
    while (!QFileInfo::exists(socket())) {
        if (m_cupsd->state() == QProcess::NotRunning || clock.elapsed() > keldor::testing::kGenerousLimitMs) {
            m_why_not = "cupsd does not start here: " + m_cupsd->readAll().toStdString() + log().toStdString();
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

bool PrivatePrintServer::command(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"CUPS_SERVER"_s, socket());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool done = process.waitForFinished(kCommandMs) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    if (!done)
        qWarning("%s: %s", qPrintable(program), process.readAll().constData());
    return done;
}

QString PrivatePrintServer::jobs_left(const QString& queue)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"CUPS_SERVER"_s, socket());
    process.setProcessEnvironment(environment);
    process.start(u"lpstat"_s, { u"-o"_s, queue });
    process.waitForFinished(kCommandMs);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// libcups looks at PRINTER when asked for the default, so no queue need be marked on the server.
// Nested objects must end in the reverse of the order they were made, as each puts back what it
// found.
DefaultPrinter::DefaultPrinter(const QString& queue)
{
    if (qEnvironmentVariableIsSet("PRINTER"))
        m_before = qEnvironmentVariable("PRINTER");
    qputenv("PRINTER", queue.toLocal8Bit());
}

DefaultPrinter::~DefaultPrinter()
{
    if (m_before)
        qputenv("PRINTER", m_before->toLocal8Bit());
    else
        qunsetenv("PRINTER");
}

// When pdftotext does not start or finish in time, the list holds one entry with the reason, so
// the failure shows in the test's own comparison.
QStringList sheets_of(const QString& pdf)
{
    QProcess reader;
    reader.start(u"pdftotext"_s, { pdf, u"-"_s });
    if (!reader.waitForFinished(kCommandMs))
        return { u"pdftotext (poppler-utils) did not read "_s + pdf };
    QStringList sheets = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\f');
    if (!sheets.isEmpty() && sheets.back().trimmed().isEmpty())
        sheets.removeLast();
    return sheets;
}

}
