#pragma once

#include <functional>
#include <string>

namespace items {

// The preset file name of the image dialog: the patterns that narrow its
// list. A file name still equal to it after the dialog means a cancel.
inline constexpr const char* kImagePatterns = "*.BMP;*.JPG;*.PSD;*.TGA;*.GIF;*.TIF;*.PCX;*.MIC;*.SWF;*.PDF";

// The click of the header thumbnail: the item's picture at its natural size
// in the image zoom window (through the image services), modal. Does nothing
// while no item is selected.
void ZoomItemImage();

// DELETE of the image field: the field shows that no image is assigned and
// the shown image path is forgotten; nothing is stored until SAVE.
void DeleteItemImage();

// BROWSE of the image field: a file chosen in the open dialog becomes the
// image path, in its own spelling; a cancel changes nothing.
void BrowseItemImage();

// The network name of a drive ("X:"), "~" when it is no network drive.
using UncLookup = std::function<std::string(const std::string& drive)>;

// The path the image field takes for a chosen file: on a network drive the
// drive is replaced by its network name; otherwise the name as chosen. In
// capitals it would name another file, or several, on a disk that tells
// case apart.
std::string ImagePathFor(const std::string& fileName, const UncLookup& uncPath);

}
