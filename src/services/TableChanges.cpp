/*
 * Tells each holder what changed in its table since the journal position it last accepted.
 * since_seen() does not move that position, only seen() does, so a holder whose read fails in
 * between is given the same changes again. Whatever cannot be proved leaves the answer at its
 * default, All.
 */
#include "services/TableChanges.h"

#include "platform/vb/Error.h"
#include "services/LookupValues.h"

#include <unordered_set>

namespace services {

void JournalWatchedTables(dao::Database& db)
{
    vb::skip_on_error([&] { dao::JournalChanges(db, "Equip", "e_ID"); });
    // Each table has its own skip_on_error, so one that fails does not stop the rest.
    for (int list = 0; list <= static_cast<int>(LookupList::Template); ++list)
        vb::skip_on_error([&] { dao::JournalChanges(db, lookup_table(static_cast<LookupList>(list)).table); });
}

TableWatch::TableWatch(std::string table)
    : m_table(std::move(table))
{
}

bool TableWatch::make_journal_again(dao::Database& db)
{
    // Made again at version 12 and still missing at 12, the journal is left alone; at 13 it is
    // tried once more.
    if (m_made_again_at == dao::SchemaVersion(db))
        return false;
    if (!dao::MakeJournalAgain(db, [&] { JournalWatchedTables(db); }))
        return false;
    // Read after the making, so a version that the making itself moved counts as tried.
    m_made_again_at = dao::SchemaVersion(db);
    return true;
}

TableChanges TableWatch::since_seen(dao::Database& db)
{
    const dao::JournalPosition since = m_seen.value_or(dao::JournalPosition {});
    dao::JournalEntries entries = dao::JournaledSince(db, m_table, since);
    if (!entries.kept && make_journal_again(db))
        entries = dao::JournaledSince(db, m_table, since);
    TableChanges changes;
    changes.journaled = entries.kept;
    changes.at = entries.position;
    // The answer stays All but already carries the position, so seen() can start following from
    // there.
    if (!entries.kept || !m_seen || !entries.complete)
        return changes;
    if (entries.keys.empty()) {
        changes.kind = TableChanges::Kind::None;
        return changes;
    }
    changes.kind = TableChanges::Kind::Rows;
    changes.renamed = entries.renamed;
    std::unordered_set<std::string> taken;
    // Keeps the first of each key in journal order: A, B, A gives A, B.
    for (const std::string& key : entries.keys)
        if (taken.insert(key).second)
            changes.keys.push_back(key);
    return changes;
}

void TableWatch::seen(const TableChanges& changes)
{
    if (changes.journaled)
        m_seen = changes.at;
    else
        m_seen.reset();
}

}
