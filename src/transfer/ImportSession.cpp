#include "transfer/ImportSession.h"

#include <optional>
#include <vector>

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "services/Databases.h"
#include "services/HostLog.h"
#include "transfer/frmImport.h"

namespace transfer {

namespace {

const vb::FailureReport kItemCommitError { "KD156", "Update Failed", "Could not update database." };
const vb::FailureReport kTemplateCommitError { "KD172", "Update Failed", "Could not update database." };

// One thing a line shows or logs, in the order the lines made them.
struct HeldOutput {
    enum class Kind { Entry, HostLog, ReportLog, ReportBox };
    Kind kind;
    std::string text;
    std::string title; // of a report box
    bool imported { false }; // a stored line's outcome, void when the batch fails
};

// Holds the failure reports of the lines (a line whose store gave up) in
// the run's order with the rest.
class HoldingSink : public vb::FailureReportSink {
public:
    explicit HoldingSink(std::vector<HeldOutput>& held)
        : m_held(held)
    {
    }
    void write_log(const std::string& line) override { m_held.push_back({ HeldOutput::Kind::ReportLog, line, {} }); }
    void critical_box(const std::string& text, const std::string& title) override
    {
        m_held.push_back({ HeldOutput::Kind::ReportBox, text, title });
    }

private:
    std::vector<HeldOutput>& m_held;
};

ImportSession::Batch*& current_batch();

void add_entry_now(frmImport& w, const std::string& entry)
{
    vb::skip_on_error([&] { w.List1.add_item(entry); });
}

}

struct ImportSession::Batch {
    frmImport& w;
    ImportMode mode;
    dao::Database db;
    std::vector<HeldOutput> held;
    HoldingSink sink { held };
    vb::FailureReportSink* outer_sink { vb::failure_report_sink() };
    bool finished { false };

    Batch(frmImport& window, ImportMode import_mode, dao::Database database)
        : w(window)
        , mode(import_mode)
        , db(std::move(database))
    {
    }

    // SQLite rolls a whole transaction back after some failures (a full
    // disk, an I/O error); the batch's savepoints are gone with it then.
    bool intact() const { return db.InTransaction(); }

    void show(bool keep_imported) const
    {
        for (const HeldOutput& out : held) {
            if (out.imported && !keep_imported)
                continue;
            switch (out.kind) {
            case HeldOutput::Kind::Entry:
                add_entry_now(w, out.text);
                break;
            case HeldOutput::Kind::HostLog:
                services::WriteHostLog(out.text);
                break;
            case HeldOutput::Kind::ReportLog:
                if (outer_sink)
                    outer_sink->write_log(out.text);
                break;
            case HeldOutput::Kind::ReportBox:
                if (outer_sink)
                    outer_sink->critical_box(out.text, out.title);
                break;
            }
        }
    }
};

namespace {

ImportSession::Batch*& current_batch()
{
    static ImportSession::Batch* batch = nullptr;
    return batch;
}

}

ImportSession::ImportSession(frmImport& w, ImportMode mode)
{
    vb::skip_on_error([&] {
        dao::Database db = services::OpenEquipmentDb();
        try {
            db.BeginTrans();
        } catch (...) {
            db.Close();
            throw;
        }
        m_batch = std::make_unique<Batch>(w, mode, db);
    });
    if (!m_batch)
        return;
    current_batch() = m_batch.get();
    vb::set_failure_report_sink(&m_batch->sink);
}

ImportSession::~ImportSession()
{
    if (!m_batch)
        return;
    current_batch() = nullptr;
    vb::set_failure_report_sink(m_batch->outer_sink);
    if (!m_batch->finished)
        vb::skip_on_error([&] { m_batch->db.Rollback(); });
    vb::skip_on_error([&] { m_batch->db.Close(); });
}

bool ImportSession::batch_intact() const { return !m_batch || m_batch->intact(); }

bool ImportSession::finish()
{
    if (!m_batch)
        return true;
    Batch& batch = *m_batch;
    current_batch() = nullptr;
    vb::set_failure_report_sink(batch.outer_sink);
    batch.finished = true;
    bool committed = false;
    try {
        if (!batch.intact())
            vb::raise(dao::errc::kNoTransaction, "The import was rolled back by the database file.");
        batch.db.CommitTrans();
        committed = true;
    } catch (const vb::Error& error) {
        vb::record_last_error(error);
        vb::skip_on_error([&] { batch.db.Close(); }); // whatever is left uncommitted goes with it
    }
    batch.show(committed);
    if (!committed)
        vb::ErrorReport(batch.mode == ImportMode::Items ? kItemCommitError : kTemplateCommitError);
    return committed;
}

dao::Database* batch_database()
{
    ImportSession::Batch* batch = current_batch();
    if (!batch)
        return nullptr;
    // No line may store anything outside the batch: once SQLite has dropped
    // it, a savepoint would start a transaction of its own and commit the
    // line by itself, after the lines before it were lost.
    if (!batch->intact())
        vb::raise(dao::errc::kNoTransaction, "The import was rolled back by the database file.");
    return &batch->db;
}

void show_entry(frmImport& w, const std::string& entry)
{
    if (ImportSession::Batch* batch = current_batch()) {
        batch->held.push_back({ HeldOutput::Kind::Entry, entry, {} });
        return;
    }
    add_entry_now(w, entry);
}

void show_imported(frmImport& w, const std::string& log_line, const std::string& entry)
{
    if (ImportSession::Batch* batch = current_batch()) {
        batch->held.push_back({ HeldOutput::Kind::HostLog, log_line, {}, true });
        batch->held.push_back({ HeldOutput::Kind::Entry, entry, {}, true });
        return;
    }
    services::WriteHostLog(log_line);
    add_entry_now(w, entry);
}

}
