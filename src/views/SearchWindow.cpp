#include "views/SearchWindow.h"

#include "views/ViewWindows.h"
#include "views/frmSearch.h"

#include "items/ItemEditState.h"
#include "items/LoadWarnings.h"
#include "listing/DeletedItems.h"
#include "listing/Filters.h"
#include "listing/ListingQuery.h"
#include "listing/RefreshListing.h"
#include "services/Databases.h"
#include "services/ItemRegistry.h"
#include "services/TableChanges.h"
#include "services/ValueReaders.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Driver.h"
#include "platform/forms/ListItems.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Dates.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/win/WindowsServices.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

namespace views {

namespace {

using detail::skip;

const vb::FailureReport kSearchReport { "KD142", "Retrieval Error", "Could not retrieve data from database." };
// Following other copies says nothing of a failed read: the results stay
// as they were, and the next activation or click tries again.
const vb::FailureReport kSilent { "", "", "", vb::ReportKind::Silent };

// The tested columns, in the order of the search.
constexpr const char* kColumns[] = { "e_ID", "e_Desc", "e_Model", "e_Serial", "e_Cat", "e_Status", "e_Asset",
    "e_CostCenter", "e_Purchased", "e_Warranty", "e_DateInstalled", "e_DateRetired", "e_Purchase", "e_DepPer",
    "e_Curr", "e_Electrical", "e_Vacuum", "e_Air", "e_Width", "e_WidthUnit", "e_Height", "e_HeightUnit", "e_Depth",
    "e_DepthUnit", "e_Weight", "e_WeightUnit", "e_FacNotes", "e_Bldg", "e_Floor", "e_Line", "e_Location",
    "e_BldAddress", "e_BldCity", "e_BldState", "e_BldZip", "e_BldCountry", "Notes", "Image", "ParentItem",
    "e_Water", "eTemplate", "eManufacturer" };

bool is_date_column(std::string_view column)
{
    const services::ValueField* field = services::ItemValueField(column);
    return field && field->kind == services::ValueKind::Date;
}

// The texts a search looks for. A text the user's region reads as a whole
// day or as a number is also looked for in the form that day or number is
// stored in ("17.12.2026" in Germany as "12/17/2026", "1.234,50" as
// "1234.50"), since every window shows the region's form. The item's dates
// hold only stored days, so there a day is looked for as that day alone:
// "05/01/2026" typed in Britain finds 5 January, not 1 May, also where it
// is stored without leading zeros ("1/5/2026", as an imported list may
// give it).
struct SearchTexts {
    std::vector<std::string> anywhere;
    std::vector<std::string> in_dates;
    std::optional<std::string> day; // the whole day typed, month first
};

SearchTexts search_texts(const std::string& typed)
{
    SearchTexts texts;
    const auto add = [&texts](std::string text) {
        text = vb::UCase(text);
        if (std::find(texts.anywhere.begin(), texts.anywhere.end(), text) == texts.anywhere.end())
            texts.anywhere.push_back(std::move(text));
    };
    add(typed);
    if (const std::optional<std::string> number = services::SearchedNumber(typed))
        add(*number);
    if (const std::optional<double> day = services::TypedDay(typed)) {
        add(vb::month_first_text(*day));
        texts.in_dates = { vb::month_first_text(*day) };
        texts.day = vb::month_first_text(*day);
    } else {
        texts.in_dates = texts.anywhere;
    }
    return texts;
}

// Whether one of the texts occurs in the value: the runtime's own UCase and
// InStr, so Null fails, an empty value never matches, and each text is taken
// literally; the texts are bound.
std::string occurs_in(const std::string& value, const std::vector<std::string>& texts, dao::Params& params)
{
    std::string test;
    for (const std::string& text : texts) {
        test += std::string(test.empty() ? "" : " OR ") + "InStr(UCase(" + value + "), ?) > 0";
        params.push_back(vb::Variant(text));
    }
    return "(" + test + ")";
}

// Whether an item's date column holds the texts or, for a whole day, that
// day in any stored spelling: STOREDDATE reads both sides month first.
std::string date_test(const std::string& column, const SearchTexts& texts, dao::Params& params)
{
    std::string test = occurs_in(column, texts.in_dates, params);
    if (!texts.day)
        return test;
    params.push_back(vb::Variant(*texts.day));
    return "(" + test + " OR STOREDDATE(" + column + ") = STOREDDATE(?))";
}

// One condition tests every column and the item's template values.
std::string search_condition(const SearchTexts& texts, dao::Params& params)
{
    std::string where;
    for (const char* column : kColumns)
        where += std::string(where.empty() ? "" : " OR ")
            + (is_date_column(column) ? date_test(column, texts, params) : occurs_in(column, texts.anywhere, params));
    where += " OR EXISTS (SELECT 1 FROM TemplateValue WHERE TemplateValue.eID = Trim(Equip.e_ID) AND ("
        + occurs_in("TemplateValue.uTemplate", texts.anywhere, params) + " OR "
        + occurs_in("TemplateValue.FieldValue", texts.anywhere, params) + "))";
    return where;
}

// The entries of the rows a statement reads, in the sorted list's own
// order: each entry then goes at the list's end; in the file's order each
// would be inserted in the middle, which is quadratic when every item
// matches. Stable, so equal entries keep the order the list would give
// them.
std::vector<std::string> entries_read(dao::Database& db, const std::string& statement, const dao::Params& params)
{
    auto rs = db.OpenRecordset(statement, params);
    std::vector<std::string> entries;
    const dao::Field id = rs.Fields("e_ID");
    const dao::Field desc = rs.Fields("e_Desc");
    for (; !rs.Eof(); rs.MoveNext())
        entries.push_back(listing::ListingEntry(id.Value(), desc.Value()));
    rs.Close();
    std::stable_sort(entries.begin(), entries.end(), forms::list_order_less);
    return entries;
}

std::vector<std::string> every_match(dao::Database& db, const std::string& text)
{
    dao::Params params;
    const std::string condition = search_condition(search_texts(text), params);
    return entries_read(db, "SELECT e_ID, e_Desc FROM Equip WHERE " + condition, params);
}

// The matches among the items stored under the identifiers (in any
// spelling the registry holds as one), each found through the
// identifiers' index.
std::vector<std::string> matches_among(dao::Database& db, const std::string& text, const std::vector<std::string>& ids)
{
    std::unordered_set<std::string> spellings;
    for (const std::string& id : ids)
        for (std::string& stored : services::StoredItemIds(db, services::HeldItemId(id)))
            spellings.insert(std::move(stored));
    dao::Params params { vb::Variant(std::string()) };
    const std::string statement = "SELECT e_ID, e_Desc FROM Equip WHERE e_ID = ? AND ("
        + search_condition(search_texts(text), params) + ")";
    std::vector<std::string> entries;
    for (const std::string& spelling : spellings) {
        params.front() = vb::Variant(spelling);
        for (std::string& entry : entries_read(db, statement, params))
            entries.push_back(std::move(entry));
    }
    return entries;
}

// The search the results show, and where the file's journal of item
// changes stood when they were read: the results follow what other copies
// change from there.
struct Search {
    std::string text;
    services::TableWatch watch { "Equip" };
    bool shown = false; // results of this search are listed
};

Search& last_search()
{
    static Search search;
    return search;
}

std::vector<std::string> matching_entries(vb::Attempt& attempt, const std::string& text, services::TableChanges& read)
{
    auto db = services::OpenEquipmentDb(attempt);
    dao::ReadTransaction one_read(db);
    read = last_search().watch.since_seen(db);
    std::vector<std::string> entries = every_match(db, text);
    one_read.commit();
    return entries;
}

void show_busy(frmSearch& f, bool busy)
{
    skip([&] { f.Picture4.set_visible(busy); });
    skip([&] { f.Label3.set_visible(busy); });
}

// The main window in list view: the tree panel gives way to the list. This
// comes before the rebuild, so that the rebuild shows the chosen item's
// details as the list view does; after it they would stay hidden, as the
// tree view keeps them until a node is chosen.
void switch_to_list_view(mainwindow::frmMain& m)
{
    if (!m.Picture39.visible())
        return;
    skip([&] { m.Picture39.set_visible(false); });
    skip([&] { m.Command53.set_enabled(true); });
    skip([&] { m.Command54.set_enabled(false); });
}

// The results follow the item registry: an item that goes leaves them, and
// the count with it; a renamed one takes its place under its new name.
void follow_items(const services::ItemChange& change)
{
    if (!forms::is_loaded<frmSearch>())
        return;
    auto& f = forms::instance<frmSearch>();
    if (listing::FollowItemInSortedList(f.List1, change))
        skip([&] { f.Label4.set_caption(MatchCountText(f.List1.list_count())); });
}

// What other copies changed since the results were read, as far as the
// results show it: nothing, the matches among the changed items, or every
// match where the journal cannot tell.
struct ChangedMatches {
    services::TableChanges changes;
    std::vector<std::string> entries;
};

// The results take in what other copies changed since they were read:
// their renames first (every window follows those), then each changed
// item's entries go and come back as it matches now, in their sorted
// places; where the journal cannot tell, the search runs again. Nothing is
// said: a result another copy deleted just leaves, as the listing's rows
// do. A read that fails leaves the results as they were, for the next try.
void catch_up(frmSearch& f)
{
    Search& search = last_search();
    if (!search.shown || !f.loaded())
        return;
    services::FollowRenamesByOtherCopies();
    ChangedMatches now;
    const bool read = vb::RetryLoop(kSilent, [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Reads);
        dao::ReadTransaction one_read(db);
        now.changes = search.watch.since_seen(db);
        if (now.changes.kind == services::TableChanges::Kind::Rows)
            now.entries = matches_among(db, search.text, now.changes.keys);
        else if (now.changes.kind == services::TableChanges::Kind::All)
            now.entries = every_match(db, search.text);
        one_read.commit();
    });
    if (!read || now.changes.kind == services::TableChanges::Kind::None) {
        if (read)
            search.watch.seen(now.changes);
        return;
    }
    if (now.changes.kind == services::TableChanges::Kind::All) {
        skip([&] { f.List1.clear(); });
    } else {
        for (const std::string& key : now.changes.keys)
            skip([&] { f.List1.remove_items(listing::RowsOfItem(f.List1, key)); });
    }
    for (const std::string& entry : now.entries)
        skip([&] { f.List1.add_item(entry); });
    search.watch.seen(now.changes);
    skip([&] { f.Label4.set_caption(MatchCountText(f.List1.list_count())); });
}

// The result's item is looked up first: one that is gone is let go of
// everywhere and said so, rather than the main window rebuilt to show
// another item in its place. A lookup that failed was reported and goes
// nowhere.
void go_to_result(frmSearch& f)
{
    items::edit_state().gQuietSelect = 1;
    std::string entry;
    int index = -1;
    skip([&] {
        entry = f.List1.text();
        index = f.List1.list_index();
    });
    if (index >= 0) {
        // The results first take in what other copies changed: a result
        // renamed elsewhere is gone to under its new identifier, as stored
        // now.
        std::string id = services::HeldItemId(listing::EntryItemId(entry));
        for (const auto& [from, to] : services::FollowRenamesByOtherCopies())
            if (from == id)
                id = to;
        catch_up(f);
        skip([&] {
            if (const std::vector<int> rows = listing::RowsOfItem(f.List1, id); !rows.empty())
                entry = f.List1.list(rows.front());
        });
        // A result whose item another copy deleted since the search has
        // left the results by the time the box says so.
        if (services::LookUpOrLetGo(id) != services::ItemIdLookup::Taken)
            return;
    }
    GoToListingEntry(entry);
}

void close_window(frmSearch& f)
{
    items::edit_state().gQuietSelect = 0;
    skip([&f] { f.unload(); });
}

void detach(frmSearch& f)
{
    skip([&f] { f.unload(); });
    auto& again = forms::instance<frmSearch>();
    skip([&] { again.Command2.set_enabled(false); });
    detail::TakeHeaderLogo(again.Picture2);
    skip([&] { again.show(); });
    skip([&] { win::SetTopMost(again, -1); });
}

}

std::string MatchCountText(int count) { return std::to_string(count) + (count == 1 ? " Match." : " Matches."); }

void SearchItems(frmSearch& f)
{
    static bool running = false;
    if (running)
        return; // one search at a time: the events at each try's start could start another
    running = true;
    const std::string text = f.Text1.text();
    services::FollowRenamesByOtherCopies();
    services::TableChanges read;
    const bool found = vb::RetryLoop(kSearchReport, [&](vb::Attempt& attempt) {
        show_busy(f, true);
        forms::DoEvents();
        skip([&] { f.set_mouse_pointer(forms::vbHourglass); });
        f.List1.clear();
        last_search().shown = false;
        for (const std::string& entry : matching_entries(attempt, text, read))
            f.List1.add_item(entry);
    });
    running = false;
    skip([&] { f.set_mouse_pointer(forms::vbDefault); });
    show_busy(f, false);
    if (!found)
        return; // the report was shown; the text stays for another try
    last_search().text = text;
    last_search().watch.seen(read);
    last_search().shown = true;
    skip([&] { f.Label4.set_caption(MatchCountText(f.List1.list_count())); });
    skip([&] { f.Text1.set_text("", forms::FireEvents::Yes); });
    skip([&] { f.Text1.set_focus(); });
}

void ShowSearchWindow()
{
    if (forms::is_loaded<frmSearch>() && forms::instance<frmSearch>().visible())
        return; // the detached window is already at hand
    auto& f = forms::instance<frmSearch>();
    detail::TakeHeaderLogo(f.Picture2);
    skip([&] { f.show(forms::Modal::Yes); });
}

void GoToListingEntry(const std::string& entry)
{
    auto& m = mainwindow::main_window();
    switch_to_list_view(m);
    skip([&] { m.List1.set_visible(false); });
    const std::pair<forms::ComboBox*, const char*> filters[] = { { &m.Combo1, listing::kAllCategories },
        { &m.Combo20, listing::kAllCompanies }, { &m.Combo21, listing::kAllBuildings },
        { &m.Combo22, listing::kAllOperatingStates } };
    for (auto [filter, leading] : filters)
        skip([filter = filter, leading = leading] {
            if (filter->text() != leading)
                filter->set_text(leading, forms::FireEvents::Yes);
        });
    items::HeldLoadWarnings loadWarnings; // the entry's item, not the first one the rebuild loads
    skip([] { listing::RefreshListing(); });
    skip([&] { m.List1.set_text(entry, forms::FireEvents::Yes); });
    skip([&] { loadWarnings.show(); });
    skip([&] { m.List1.set_visible(true); });
}

void FollowItemsInSearchWindow()
{
    services::FollowItems<frmSearch>(follow_items);
    services::FollowOtherCopies<frmSearch>([] {
        if (forms::is_loaded<frmSearch>())
            catch_up(forms::instance<frmSearch>());
    });
}

void ConnectSearchWindow(frmSearch& f)
{
    // A new window lists no results to follow.
    last_search().shown = false;
    last_search().watch.forget();
    f.on_window_activated = [&f] { catch_up(f); };
    f.on_load = [&f] {
        detail::TakeFadePicture(f.picFade);
        detail::MoveTitleForLargeFonts(f.Picture1, f.width() - 1150, 360);
    };
    // Enter is the default button's: one press, one search.
    f.Command1.on_click = [&f] { SearchItems(f); };
    f.List1.on_click = [&f] { go_to_result(f); };
    f.Command2.on_click = [&f] { detach(f); };
    f.Command15.on_click = [&f] { close_window(f); };
}

}
