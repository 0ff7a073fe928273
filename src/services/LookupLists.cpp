/*
 * Keeps combo boxes that offer a lookup list's values in step with that list. FollowInBox applies
 * one change to a box, while CatchUpBox hands what the box offers to CatchUpLookupList, and
 * CatchUpOnUse ties that to the box being dropped down or focused. Both ways leave out the leading
 * entry and blank entries, which is_value does not count as values.
 */
#include "services/LookupLists.h"

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "services/PickedEntry.h"

namespace services {

namespace {

bool is_value(const LookupListBox& holder, const std::string& entry)
{
    return !(holder.leadingEntry && entry == holder.leadingEntry) && !ComparableText(entry).empty();
}

// The entries of the box that show the changed value.
std::vector<int> entries_of(const LookupListBox& holder, const LookupChange& change)
{
    std::vector<int> found;
    for (int i = 0; i < holder.box->list_count(); ++i)
        if (is_value(holder, holder.box->list(i)) && change.concerns(holder.list, holder.box->list(i)))
            found.push_back(i);
    return found;
}

void remove_value(const LookupListBox& holder, const LookupChange& change,
    const std::function<bool(const std::string&)>& keep)
{
    forms::ComboBox& box = *holder.box;
    const std::vector<int> found = entries_of(holder, change);
    // Goes from the last entry to the first, because a removal shifts those after it: with 2 and 5
    // found, removing 2 first would leave 5 pointing at the former 6.
    for (auto at = found.rbegin(); at != found.rend(); ++at) {
        const bool chosen = *at == box.list_index();
        // `keep` is asked about the chosen entry only; the others go without a question.
        if (chosen && keep && keep(box.list(*at)))
            continue;
        if (chosen && holder.leadingEntry)
            vb::skip_on_error([&] { box.set_text(holder.leadingEntry, forms::FireEvents::Yes); });
        vb::skip_on_error([&] { box.remove_item(*at); });
    }
}

}

std::vector<std::string> OfferedValues(const LookupListBox& holder)
{
    std::vector<std::string> values;
    for (int i = 0; i < holder.box->list_count(); ++i)
        if (is_value(holder, holder.box->list(i)))
            values.push_back(holder.box->list(i));
    return values;
}

std::string ChosenValue(const LookupListBox& holder)
{
    const forms::ComboBox& box = *holder.box;
    // Text that matches no chosen entry (list index -1) gives an empty string, as the leading
    // entry does.
    return box.list_index() >= 0 && is_value(holder, box.text()) ? box.text() : std::string();
}

void FollowInBox(const LookupListBox& holder, const LookupChange& change,
    const std::function<bool(const std::string&)>& keep)
{
    if (change.list != holder.list)
        return;
    if (change.removed()) {
        remove_value(holder, change, keep);
        return;
    }
    // A value the box already shows is not added twice.
    if (entries_of(holder, change).empty())
        vb::skip_on_error(
            [&] { holder.box->add_item(holder.upperCase ? vb::UCase(change.value) : change.value); });
}

void CatchUpBox(const LookupListBox& holder, bool sayChosen)
{
    CatchUpLookupList(holder.list, OfferedValues(holder), sayChosen ? ChosenValue(holder) : std::string());
}

void CatchUpOnUse(const LookupListBox& holder, bool sayChosen)
{
    holder.box->on_drop_down = [holder, sayChosen] { CatchUpBox(holder, sayChosen); };
    // The focus handler set earlier is captured and runs first, so it is not lost.
    holder.box->on_got_focus = [holder, sayChosen, before = holder.box->on_got_focus] {
        if (before)
            before();
        if (!holder.box->locked())
            CatchUpBox(holder, sayChosen);
    };
}

}
