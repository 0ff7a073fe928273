#pragma once

// Behaviour every item window shares; private to this folder.

#include <functional>
#include <string>

namespace vb {
class Variant;
struct FailureReport;
}

namespace dao {
class Recordset;
}

namespace forms {
class Form;
class Image;
class Label;
class PictureBox;
class Picture;
}

namespace views::detail {

// Runs a statement and skips its failure, as every handler here does.
void skip(const std::function<void()>& statement);

// The main window's pictures, which every secondary window wears. Reaching
// them loads the main window (its load step runs) without showing it.
void TakeFadePicture(forms::PictureBox& fade);
void TakeHeaderLogo(forms::PictureBox& logo);

// At exactly 12 twips per pixel (large fonts) the title picture moves.
void MoveTitleForLargeFonts(forms::PictureBox& title, float left, float top);

// The image zoom window on a picture, and the attachments of the main
// window's item, through the openers their subsystem installs; nothing
// opens until it has. Failures are skipped.
void ShowImageZoom(const forms::Picture& picture);
void ShowAttachments(bool editing);

// A caption click shows the value in the data-zoom window, modal.
void ZoomOnClick(forms::Label& caption, std::function<std::string()> value);

// Shows a window modeless and brings it to the front: top-most on, then off.
void ShowInFront(forms::Form& window);

// The close of a window another program opened: it unloads, and the
// process ends unless another window of the add-in is still shown (a main
// window started in the same process keeps its work).
void CloseAndEndProgram(forms::Form& window);

// The data folder of the windows other programs open: from the configured
// folder. When none can be found the folder stays as it was and the
// failure is reported with the window's own code; answers whether found.
bool UseActiveDataFolder(const vb::FailureReport& report);

// An item's picture from its stored image path: gImagePath takes the path
// as stored; no path shows the main window's no-image picture; a file that
// cannot be loaded leaves the unavailable-image picture. Never fails.
void ShowItemPicture(forms::Image& image, const vb::Variant& storedPath);

// The same for the item of a row read from Equip; a row whose Image field
// cannot be read shows the unavailable-image picture.
void ShowRowPicture(forms::Image& image, dao::Recordset& row);

// The identifier of a parent box: the text before the first ":", trimmed,
// or the whole text trimmed.
std::string ParentIdentifier(const std::string& text);

}
