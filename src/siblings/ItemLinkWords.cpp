/*
 * Builds the sentences that tell which change of sibling rows was not done and why. ChangeWords
 * puts the list from items_of into a phrase, which not_done turns into the opening of a refusal,
 * and the caller adds the reason. An earlier build's entry can span several add-ins, so its
 * sentence is built apart.
 */
#include "siblings/ItemLinkWords.h"

#include "platform/vb/PathResolver.h"

namespace siblings {

namespace {

using services::ItemLinkChange;

// A forged entry may name any number of items: the line names a few.
constexpr std::size_t kNamedItems = 3;

// Three identifiers give "P-1, P-2 and P-3"; five give "P-1, P-2, P-3 and 2 more items", with
// "and" kept for the count.
std::string items_of(const std::vector<std::string>& ids)
{
    std::string named;
    const std::size_t shown = std::min(ids.size(), kNamedItems);
    for (std::size_t i = 0; i < shown; ++i)
        named += (i == 0 ? "" : (i + 1 == shown && ids.size() == shown ? " and " : ", ")) + ids[i];
    if (ids.size() > shown)
        named += " and " + std::to_string(ids.size() - shown) + " more items";
    return named;
}

// The arithmetic on the first character holds only while ChangeWords begins with a lower-case
// ASCII letter.
std::string not_done(const ItemLinkChange& change)
{
    std::string words = ChangeWords(change);
    words[0] = static_cast<char>(words[0] - 'a' + 'A');
    return words + " was not done: ";
}

}

std::string ChangeWords(const ItemLinkChange& change)
{
    const std::string rows = std::string("the ") + services::AddInOf(change.file) + " add-in's rows of "
        + items_of(change.ids);
    if (change.kind == ItemLinkChange::Kind::Rename)
        return "the rename of " + rows + " to " + change.newId;
    return "the removal of " + rows;
}

std::string NotInstalledWords(const ItemLinkChange& change)
{
    return not_done(change) + "the " + services::AddInOf(change.file) + " add-in is not installed at this site.";
}

std::string FileGoneWords(const ItemLinkChange& change)
{
    // Names the resolved path, the one ChangeItemLinks looked for.
    return not_done(change) + vb::resolve_path(services::SitePathOf(change.file)) + " does not exist.";
}

// Expects at least one folder; work_earlier calls it only then.
std::string OtherFoldersWords(const services::EarlierItemLinkChange& change, const std::vector<NamedFolder>& folders)
{
    std::string named;
    for (std::size_t i = 0; i < folders.size(); ++i)
        named += (i == 0 ? "" : i + 1 == folders.size() ? " and " : ", ") + folders[i].folder + " ("
            + services::AddInOf(folders[i].file) + ")";
    const std::string what = change.kind == ItemLinkChange::Kind::Rename
        ? "The rename of the sibling add-ins' rows of " + items_of(change.ids) + " to " + change.newId
        : "The removal of the sibling add-ins' rows of " + items_of(change.ids);
    return what + " was not done in " + named + ": " + (folders.size() == 1 ? "it is not" : "they are not")
        + " where this site keeps the add-in's files.";
}

}
