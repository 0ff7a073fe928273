/*
 * Packs an attachment's description and path into one line of text and takes them apart again, and
 * maps paths and picture keys to kind numbers. Joining and cutting share MiddleDot, so the
 * separator and both cuts must change together.
 */
#include "attachments/AttachmentEntry.h"

#include "platform/vb/Strings.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace attachments {

std::string MiddleDot() { return vb::Chr(183); }

std::string EntrySeparator() { return " " + MiddleDot() + " " + MiddleDot() + " "; }

std::string EntryText(const std::string& description, const std::string& path)
{
    return description + EntrySeparator() + path;
}

std::string DescriptionOf(const std::string& entry)
{
    // InStr counts from 1 and gives 0 for no match. In "MANUAL · · C:\A.PDF" the dot is at 8, so
    // Left keeps "MANUAL " and the blank is then dropped.
    const long dot = vb::InStr(entry, MiddleDot());
    if (dot == 0)
        return entry;
    std::string description = vb::Left(entry, dot - 1);
    if (description.ends_with(' '))
        description.pop_back();
    return description;
}

std::string PathOf(const std::string& entry)
{
    const std::string cut = MiddleDot() + " " + MiddleDot() + " ";
    const long at = vb::InStr(entry, cut);
    if (at == 0)
        return "";
    // With the cut found at 8 and 4 characters long, the path starts at 12.
    return vb::Mid(entry, at + vb::Len(cut));
}

namespace {

// Compares the whole tail, so each ending must be as long as the tail passed in.
bool ends_in(const std::string& tail, std::initializer_list<std::string_view> endings)
{
    return std::ranges::any_of(endings, [&](std::string_view ending) { return tail == ending; });
}

}

int KindOfPath(const std::string& path)
{
    const std::string three = vb::UCase(vb::Right(path, 3));
    const std::string four = vb::UCase(vb::Right(path, 4));
    if (ends_in(three, { "EXE", "COM" }))
        return 1;
    if (ends_in(three, { "BMP", "PCX", "JPG", "TIF", "PSD", "TGA", "GIF" }))
        return 2;
    if (ends_in(three, { "MDB", "DBF" }))
        return 3;
    if (ends_in(three, { "TXT", "ASC" }))
        return 4;
    if (three == "PDF")
        return 6;
    // The last three characters of "XLSX" are "LSX", hence the second test on four.
    if (three == "XLS" || four == "XLSX")
        return 7;
    if (three == "DOC" || four == "DOCX")
        return 8;
    return kOtherKind;
}

std::string KindKey(int kind)
{
    if (kind < 1 || kind > static_cast<int>(kKindNames.size()))
        return "";
    return kKindNames[static_cast<std::size_t>(kind - 1)];
}

int KindOfKey(const std::string& key)
{
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (key == kKindNames[i])
            return static_cast<int>(i) + 1;
    return 0;
}

std::string StoredDescription(const std::string& typed)
{
    return vb::Replace(vb::UCase(vb::Trim(typed)), "'", "`");
}

}
