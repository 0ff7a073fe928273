#pragma once

#include "items/ItemsFixture.h"

#include "views/BarCode.h"
#include "views/ConnectViews.h"
#include "views/PendingServices.h"
#include "views/frmBarCode.h"
#include "views/frmEView.h"
#include "views/frmEquipDetail.h"
#include "views/frmEquipView.h"
#include "views/frmMainClip.h"
#include "views/frmSearch.h"
#include "views/frmZoom.h"

#include "platform/forms/Windows.h"

#include <string>
#include <vector>

namespace views::testing {

// The main window over a temporary site with the listing and the item
// windows connected; the pending services record what they are asked.
class ViewsFixture : public items::testing::ItemsFixture {
protected:
    ViewsFixture()
    {
        ConnectViews();
        item_window_services().ShowAttachments = [this](const AttachmentButtons& b) { attachments.push_back(b); };
        item_window_services().ShowImageZoom = [this](const forms::Picture& p) { zoomed.push_back(p); };
    }
    ~ViewsFixture() override { item_window_services() = {}; }

    std::vector<std::string> errors() const
    {
        std::vector<std::string> titles;
        for (const auto& box : driver.boxes())
            if (box.icon == forms::vbCritical)
                titles.push_back(box.title);
        return titles;
    }

    std::vector<AttachmentButtons> attachments;
    std::vector<forms::Picture> zoomed;
};

}
