#pragma once

#include <functional>
#include <string>
#include <vector>

namespace forms {
class Label;
}

namespace mainwindow {

class frmMain;

// One caption of the detail pane and the text its Click hands to the data
// zoom: its field's text as shown, untrimmed.
struct CaptionZoom {
    forms::Label* label;
    std::function<std::string()> text;
    bool financial; // under the cover panel: opens only for accounts that may see financial data
};
std::vector<CaptionZoom> CaptionZooms(frmMain& f);

// The count label under the listing: the category breakdown chart, under
// the account's rights; nothing while an item is added, copied or edited.
void OpenCategoryBreakdown();

// Connects the 37 captions and the count label.
void ConnectFieldZooms();

}
