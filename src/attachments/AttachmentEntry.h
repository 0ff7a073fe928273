#pragma once

#include <array>
#include <string>

namespace attachments {

// An attachment as the attachments window lists it: one entry whose text is
// the description, " · · " and the path, and whose picture is the kind. The
// window keeps nothing else, so the save reads the three values back from
// the entry. A description never holds a middle dot, so the cuts below are
// exact also for a path that holds some.

// The middle dot (code 183 of the Windows code page).
std::string MiddleDot();
// " · · ": blank, middle dot, blank, middle dot, blank.
std::string EntrySeparator();

std::string EntryText(const std::string& description, const std::string& path);
// The text before the first middle dot, without the blank in front of it.
std::string DescriptionOf(const std::string& entry);
// The text after the first "· · ".
std::string PathOf(const std::string& entry);

// The eight pictures of the window's image list; a kind is the position of
// its picture in this list, from 1.
inline constexpr std::array<const char*, 8> kKindNames { "Executables", "Pictures", "Databases", "Document",
    "Others", "PDF", "Excel", "Word" };
inline constexpr int kOtherKind = 5;

// The kind of a path from its last three or four characters in capitals;
// no dot is looked for, so "JPEG", "TIFF" and "ZIP" are others.
int KindOfPath(const std::string& path);
// The image-list key of a kind, "" for a kind outside 1..8; and back, 0 for
// a key that is none of the eight.
std::string KindKey(int kind);
int KindOfKey(const std::string& key);

// What the name dialog stores: trimmed, upper case, apostrophes as backticks.
std::string StoredDescription(const std::string& typed);

}
