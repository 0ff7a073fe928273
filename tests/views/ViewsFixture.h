#pragma once

#include "items/ItemsFixture.h"

#include "views/BarCode.h"
#include "views/ConnectViews.h"
#include "views/frmBarCode.h"
#include "views/frmEView.h"
#include "views/frmEquipDetail.h"
#include "views/frmEquipView.h"
#include "views/frmMainClip.h"
#include "views/frmSearch.h"
#include "views/frmZoom.h"

#include "platform/forms/Windows.h"
#include "services/ImageServices.h"

#include <string>
#include <vector>

namespace views::testing {

// The main window over a temporary site with the listing and the item
// windows connected; the image and attachment openers record what they are
// asked.
class ViewsFixture : public items::testing::ItemsFixture {
protected:
    ViewsFixture()
    {
        ConnectViews();
        services::image_services().ShowAttachments = [this](bool editing) { attachments.push_back(editing); };
        services::image_services().ShowImageZoom = [this](const forms::Picture& p) { zoomed.push_back(p); };
    }
    ~ViewsFixture() override { services::image_services() = saved_openers; }

    std::vector<std::string> errors() const
    {
        std::vector<std::string> titles;
        for (const auto& box : driver.boxes())
            if (box.icon == forms::vbCritical)
                titles.push_back(box.title);
        return titles;
    }

    services::ImageServices saved_openers = services::image_services();
    std::vector<bool> attachments; // editing, per opening
    std::vector<forms::Picture> zoomed;
};

}
