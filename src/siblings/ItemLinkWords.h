#pragma once

// The host log's words about work on the siblings' rows that was not done
// and never will be: one line each, naming the change and why.

#include <string>

#include "services/ItemLinkChanges.h"

namespace siblings {

// "the removal of the inventory's rows of P-1, P-2 and 3 more items",
// "the rename of the password store's rows of P-1 to P-9".
std::string ChangeWords(const services::ItemLinkChange& change);

// The add-in that keeps the change's file is not installed at this site.
std::string NotInstalledWords(const services::ItemLinkChange& change);
// This site's folder of the add-in holds no such file.
std::string FileGoneWords(const services::ItemLinkChange& change);
// An earlier build's entry names folders that are not where this site
// keeps the files: each folder once, with the add-in it was named for.
struct NamedFolder {
    std::string folder;
    services::SiblingLinkFile file;
};
std::string OtherFoldersWords(const services::EarlierItemLinkChange& change, const std::vector<NamedFolder>& folders);

}
