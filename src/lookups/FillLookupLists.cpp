/*
 * Rebuilds one or more combo boxes from a single query. FillLookupLists hands fill_once to
 * RetryLoop as one try, and the fill's entry rule turns each row into the text added to the lists.
 */
#include "lookups/FillLookupLists.h"

#include "services/Databases.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/dao/AttemptDatabase.h"
#include "platform/forms/ComboBox.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

namespace lookups::detail {

namespace {

void fill_once(const LookupFill& fill, vb::Attempt& attempt)
{
    auto db = services::OpenEquipmentDb(attempt);
    auto rs = db.OpenRecordset(fill.sql);
    // The callback holds a copy of rs, because the local one ends with this function.
    attempt.on_close([rs]() mutable { rs.Close(); });

    // Every try starts from empty lists, so a retry never adds an entry twice.
    for (const auto& target : fill.lists) {
        target.list->clear();
        if (target.firstEntry)
            target.list->add_item(*target.firstEntry);
    }
    // The entry is worked out once per row and added to each list, so the lists differ only in
    // their first entry.
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string entry = fill.entry(rs);
        for (const auto& target : fill.lists)
            target.list->add_item(entry);
    }
}

}

bool FillLookupLists(const LookupFill& fill)
{
    const vb::FailureReport report { fill.code, "Retrieval Error", "Could not retrieve data from database." };
    return vb::RetryLoop(report, [&](vb::Attempt& attempt) { fill_once(fill, attempt); });
}

EntryRule trimmed(const char* column)
{
    // The rule keeps the pointer, not the text, so the column name must outlive it; a string
    // literal does.
    return [column](const dao::Recordset& row) { return vb::Trim(vb::text_of(row[column])); };
}

EntryRule trimmedUpper(const char* column)
{
    return [column](const dao::Recordset& row) { return vb::UCase(vb::Trim(vb::text_of(row[column]))); };
}

}
