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
#include "services/ValueReaders.h"
#include "mainwindow/layout/frmMain.h"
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
#include <vector>

namespace views {

namespace {

using detail::skip;

const vb::FailureReport kSearchReport { "KD142", "Retrieval Error", "Could not retrieve data from database." };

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

// One statement tests every column and the item's template values.
std::string search_statement(const SearchTexts& texts, dao::Params& params)
{
    std::string where;
    for (const char* column : kColumns)
        where += std::string(where.empty() ? "" : " OR ")
            + (is_date_column(column) ? date_test(column, texts, params) : occurs_in(column, texts.anywhere, params));
    where += " OR EXISTS (SELECT 1 FROM TemplateValue WHERE TemplateValue.eID = Trim(Equip.e_ID) AND ("
        + occurs_in("TemplateValue.uTemplate", texts.anywhere, params) + " OR "
        + occurs_in("TemplateValue.FieldValue", texts.anywhere, params) + "))";
    return "SELECT e_ID, e_Desc FROM Equip WHERE " + where;
}

std::vector<std::string> matching_entries(vb::Attempt& attempt, const std::string& text)
{
    dao::Params params;
    const std::string statement = search_statement(search_texts(text), params);
    auto db = services::OpenEquipmentDb(attempt);
    auto rs = db.OpenRecordset(statement, params);
    attempt.on_close([rs]() mutable { rs.Close(); });
    std::vector<std::string> entries;
    const dao::Field id = rs.Fields("e_ID");
    const dao::Field desc = rs.Fields("e_Desc");
    for (; !rs.Eof(); rs.MoveNext())
        entries.push_back(listing::ListingEntry(id.Value(), desc.Value()));
    // In the sorted list's own order, each entry goes at the list's end; in
    // the file's order each would be inserted in the middle, which is
    // quadratic when every item matches. Stable, so equal entries keep the
    // order the list would give them.
    std::stable_sort(entries.begin(), entries.end(), forms::list_order_less);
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
    // A result whose item another copy deleted since the search has left
    // the results (follow_items) by the time the box says so.
    if (index >= 0 && services::LookUpOrLetGo(listing::EntryItemId(entry)) != services::ItemIdLookup::Taken)
        return;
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
    const bool found = vb::RetryLoop(kSearchReport, [&](vb::Attempt& attempt) {
        show_busy(f, true);
        forms::DoEvents();
        skip([&] { f.set_mouse_pointer(forms::vbHourglass); });
        f.List1.clear();
        for (const std::string& entry : matching_entries(attempt, text))
            f.List1.add_item(entry);
    });
    running = false;
    skip([&] { f.set_mouse_pointer(forms::vbDefault); });
    show_busy(f, false);
    if (!found)
        return; // the report was shown; the text stays for another try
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

void FollowItemsInSearchWindow() { services::FollowItems<frmSearch>(follow_items); }

void ConnectSearchWindow(frmSearch& f)
{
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
