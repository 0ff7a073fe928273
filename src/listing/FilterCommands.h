#pragma once

namespace forms {
class ComboBox;
}

namespace listing {

// The Click of a filter: rebuilds the listing while no item is edited and
// the window is shown (the category, company and building filters also only
// while SAVE is disabled); then, while a tree has been built, expands it
// again when asked for and, while the tree panel is shown, hides the item's
// details until an item node is chosen.
enum class WatchesSave { No, Yes };
void FilterClick(WatchesSave watchesSave);

// A show-all button: puts its filter back on the leading entry, unless the
// filter is disabled; a filter already there only takes the focus, and
// rebuilds a listing whose last rebuild failed.
void ShowAllFilter(forms::ComboBox& filter, const char* leadingEntry);

// "Reset All Filters": status and company to their leading entries, category
// and building to the start-up values of the display settings.
void ResetAllFilters();

}
