#pragma once

#include <string>
#include <vector>

namespace mainwindow {

class frmMain;

// One box of the zoom window and the main window's field it shows.
struct ZoomCopy {
    int zoomBox;         // the zoom window's TextN
    std::string (*text)(const frmMain&);
};
// The forty boxes in the order of copying.
const std::vector<ZoomCopy>& ZoomCopies();

// The zoom button: while an item is shown and an entry selected, the zoom
// window takes the main window's field texts as they stand, its financial
// panel and print button by the account's rights, the item's picture, the
// logo and the attachments indicator, and is shown modal.
void OpenItemZoom();

}
