#pragma once

// A command that works on every item of categories picked from a list (a
// data export, a category transfer, a bulk delete) works only while they
// are listed: another copy may have removed one since the list was read.
// It looks in the transaction that reads or changes the items, so that no
// copy removes one between the look and the work, and does nothing where
// one is gone; after that transaction the user is told, and every list lets
// the category go:
//
//   services::PickedCategories picked({ category });
//   ... in each try:  if (!picked.listed_in(db)) return; // nothing written
//   ... after it:     if (picked.told_removed("Nothing was deleted.", "delete again")) return;
//
// says «Changed by Another User» 'The category "LAB" is no longer in its
// list. Nothing was deleted. Pick another category and delete again.'

#include <string>
#include <vector>

namespace dao {
class Database;
}

namespace services {

class PickedCategories {
public:
    // The categories as the command's lists show them; a blank one is none.
    explicit PickedCategories(std::vector<std::string> picked);

    // Whether every picked category is still listed, read on `db` inside
    // the command's transaction; the others are kept for the box. Raises as
    // a failed read does.
    bool listed_in(dao::Database& db);

    // Whether `category` was found no longer listed.
    bool removed(const std::string& category) const;

    // Where a category was found no longer listed: every list lets it go,
    // and the box names it with what the command did not do (`outcome`,
    // "Nothing was deleted.") and how to go on (`retry`, "delete again").
    // True when the box was shown.
    bool told_removed(const std::string& outcome, const std::string& retry) const;

private:
    std::vector<std::string> m_picked;
    std::vector<std::string> m_removed;
};

}
