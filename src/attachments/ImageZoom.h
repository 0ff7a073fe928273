#pragma once

#include "platform/forms/Picture.h"
#include "platform/forms/Types.h"

namespace forms {
class Form;
}

namespace attachments {

// The height of the main window's caption bar: its frame's height less its
// frame's width, rounded half to even.
forms::Twips CaptionAllowance(const forms::Form& mainWindow);

// Opens the image zoom window on a picture, modal, in normal view: as wide
// as the picture and 120 twips, as high as the picture, the caption
// allowance and 410 twips, at least 2800 x 1650. Returns when it closes.
void ShowImageZoom(const forms::Picture& picture);

// The menus and the window's Resize.
void StretchImage();
void NormalSizeImage();
void CopyImageToClipboard();
void ClearImageClipboard();
void LaunchImage();
void RefreshImage();
void ResizeImageZoom();

// Connects the zoom window's events.
void ConnectImageZoom();

}
