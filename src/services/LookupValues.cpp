#include "services/LookupValues.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "services/Databases.h"
#include "services/Followers.h"
#include "services/PickedEntry.h"
#include "services/TableChanges.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace services {

namespace {

// In the order of LookupList.
const LookupTable kTables[] = {
    { "Class", "Class", "category", false },
    { "OpStatus", "Op_Status", "operating status", false },
    { "Building", "Building", "building", false },
    { "Floor", "Floor", "floor", false },
    { "Line", "Line", "line", false },
    { "State", "State", "state or province", true },
    { "Country", "Country", "country", true },
    { "Units", "Unit", "unit", false },
    { "Curr", "CurrType", "currency", false },
    { "Dep", "Period", "depreciation frequency", false },
    { "CostCenters", "Account", "cost center", false },
    { "eTemplate", "etName", "template", false },
};

// A read for a list about to be used: one try, and no report; the user is
// told only about what a write or a choice depends on.
const vb::FailureReport kQuietRead { "", "", "", vb::ReportKind::Silent };

Followers<LookupChange>& followers()
{
    static Followers<LookupChange> holders;
    return holders;
}

void announce(LookupList list, LookupChange::Kind kind, const std::string& value)
{
    followers().announce({ list, kind, ShownLookupValue(list, value) });
}

// "the category "PUMPS""
std::string named(const RemovedLookup& removed)
{
    return std::string("the ") + lookup_table(removed.list).holds + " \"" + vb::Trim(removed.value) + "\"";
}

std::string names_of(const std::vector<RemovedLookup>& removed)
{
    std::string names;
    for (std::size_t i = 0; i < removed.size(); ++i) {
        if (i > 0)
            names += i + 1 == removed.size() ? " and " : ", ";
        names += named(removed[i]);
    }
    names[0] = 'T';
    return names;
}

// A value met in a list was read from its table, so another user removed
// it; one a write names may come from a record (a copied item), which can
// hold a value its list never had: the refusal says only that it is not
// listed.
std::string removed_text(const std::vector<RemovedLookup>& removed, const std::string& outcome,
    const std::string& retry)
{
    const bool one = removed.size() == 1;
    std::string text = names_of(removed);
    if (outcome.empty())
        return text
            + (one ? " was removed from its list by another user." : " were removed from their lists by another user.");
    text += (one ? " is no longer in its list. " : " are no longer in their lists. ") + outcome;
    if (!retry.empty()) {
        const std::string other
            = removed.size() == 1 ? std::string("another ") + lookup_table(removed.front().list).holds : "others";
        text += " Pick " + other + " and " + retry + ".";
    }
    return text;
}

// What a list's table held when it was last read: while nobody changes the
// table, a list about to be used reads nothing but whether it changed.
struct KnownValues {
    TableWatch watch;
    std::vector<std::string> values;
};

KnownValues& known_values(LookupList list)
{
    static std::vector<KnownValues> known = [] {
        std::vector<KnownValues> all;
        for (int each = 0; each <= static_cast<int>(LookupList::Template); ++each)
            all.push_back({ TableWatch(lookup_table(static_cast<LookupList>(each)).table), {} });
        return all;
    }();
    return known[static_cast<std::size_t>(list)];
}

// The values stored in the list's table as the lists show them, in the
// table's order; nothing when the table could not be read.
std::optional<std::vector<std::string>> stored_values(LookupList list)
{
    const LookupTable& source = lookup_table(list);
    KnownValues& known = known_values(list);
    std::vector<std::string> values;
    TableChanges changes;
    const bool read = vb::RetryLoop(kQuietRead, vb::AttemptLimit::OneTry, [&](vb::Attempt& attempt) {
        values.clear();
        auto db = OpenEquipmentDb(attempt);
        dao::ReadTransaction one_read(db);
        changes = known.watch.since_seen(db);
        if (changes.kind != TableChanges::Kind::None) {
            auto rs = db.OpenRecordset(std::string("SELECT ") + source.column + " FROM " + source.table);
            attempt.on_close([rs]() mutable { rs.Close(); });
            for (; !rs.Eof(); rs.MoveNext())
                values.push_back(ShownLookupValue(list, vb::text_of(rs.Fields(0L).Value())));
            rs.Close();
        }
        one_read.commit();
    });
    if (!read)
        return std::nullopt;
    // Seen also when nothing changed: the position moves on past other
    // tables' changes, and stays among the entries the journal keeps.
    known.watch.seen(changes);
    if (changes.kind == TableChanges::Kind::None)
        return known.values;
    known.values = values;
    return values;
}

bool holds(const std::vector<std::string>& entries, const std::string& value)
{
    const std::string wanted = ComparableText(value);
    return std::any_of(entries.begin(), entries.end(),
        [&](const std::string& entry) { return ComparableText(entry) == wanted; });
}

}

const LookupTable& lookup_table(LookupList list) { return kTables[static_cast<int>(list)]; }

std::string ShownLookupValue(LookupList list, std::string_view stored)
{
    const std::string trimmed = vb::Trim(stored);
    return lookup_table(list).upperCase ? vb::UCase(trimmed) : trimmed;
}

bool LookupChange::concerns(LookupList of, std::string_view entry) const
{
    return of == list && ComparableText(std::string(entry)) == ComparableText(value);
}

void FollowLookups(std::type_index holder, LookupFollower follower)
{
    followers().follow(holder, std::move(follower));
}

void AnnounceLookupAdded(LookupList list, const std::string& value)
{
    announce(list, LookupChange::Kind::Added, value);
}

void AnnounceLookupRemoved(LookupList list, const std::string& value)
{
    announce(list, LookupChange::Kind::Removed, value);
}

void LetGoOfRemovedLookups(
    const std::vector<RemovedLookup>& removed, const std::string& outcome, const std::string& retry)
{
    if (removed.empty())
        return;
    for (const RemovedLookup& value : removed)
        AnnounceLookupRemoved(value.list, value.value);
    vb::skip_on_error([&] {
        forms::MsgBox(removed_text(removed, outcome, retry), forms::vbExclamation | forms::vbOKOnly,
            "Changed by Another User");
    });
}

bool LookupValueIsStored(dao::Database& db, LookupList list, const std::string& value)
{
    const LookupTable& source = lookup_table(list);
    return StillListedAsPicked(db, source.table, source.column, ComparableText(value));
}

LookupValueFound LookUpOrLetGoOfLookup(LookupList list, const std::string& value)
{
    const std::optional<std::vector<std::string>> stored = stored_values(list);
    if (!stored)
        return LookupValueFound::Failed;
    if (holds(*stored, value))
        return LookupValueFound::Stored;
    LetGoOfRemovedLookups({ { list, value } });
    return LookupValueFound::Removed;
}

void CatchUpLookupList(LookupList list, const std::vector<std::string>& offered, const std::string& chosen)
{
    const std::optional<std::vector<std::string>> stored = stored_values(list);
    if (!stored)
        return;
    std::vector<std::string> announced;
    for (const std::string& value : *stored)
        if (!ComparableText(value).empty() && !holds(offered, value) && !holds(announced, value)) {
            announced.push_back(value);
            AnnounceLookupAdded(list, value);
        }
    const bool chosenGone = !ComparableText(chosen).empty() && !holds(*stored, chosen);
    for (const std::string& entry : offered)
        if (!ComparableText(entry).empty() && !holds(*stored, entry) && !holds(announced, entry)
            && !(chosenGone && ComparableText(entry) == ComparableText(chosen))) {
            announced.push_back(entry);
            AnnounceLookupRemoved(list, entry);
        }
    if (chosenGone)
        LetGoOfRemovedLookups({ { list, chosen } });
}

}
