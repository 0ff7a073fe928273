#pragma once

#include <string>

namespace views {

// Fills the details card from the item's row: the identifier as passed,
// bound; twelve values trimmed. No row fills nothing and says nothing; a
// database failure is retried and reported (KD161). Loads the card without
// showing it.
enum class ItemSummary { Filled, NoSuchItem, Unread };
ItemSummary LoadItemSummary(const std::string& identifier);

// What every opener of the card does: the summary, the header logo, the card
// shown modal.
void ShowItemDetails(const std::string& identifier);

// The card of an item named by another item (its parent): an item no longer
// stored under that name, deleted or renamed by another copy, shows no empty
// card. What the summary found; the card shows unless NoSuchItem.
ItemSummary ShowNamedItemDetails(const std::string& identifier);

// The parent-details command of the main and the zoom window: nothing for a
// blank parent box; otherwise the card for the identifier before its ":".
// A parent another copy deleted, or renamed so that no item has the name the
// box holds, shows no empty card: it is let go of everywhere (or, renamed,
// followed under its new identifier) with the word that it does not exist
// (services::SayNamedItemGone); true then.
bool ShowParentDetails(const std::string& parentText);

}
