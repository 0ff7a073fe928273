#pragma once

#include "ItemsFixture.h"
#include "items/commands/ConnectItemTools.h"
#include "platform/vb/Dates.h"

#include <string>
#include <vector>

namespace items::testing {

// The items fixture with the item tools connected: RENAME and its window,
// the manufacturer button, the calendars and the image field. The region
// reads dates month first unless a test says otherwise.
class ItemToolsFixture : public ItemsFixture {
protected:
    ItemToolsFixture()
    {
        ConnectItemTools();
        region("M/d/yyyy");
    }
    ~ItemToolsFixture() override { vb::set_regional_short_date_format(""); }

    // The regional short date, and whether it begins with the month, as the
    // start-up sets it.
    void region(const std::string& picture)
    {
        vb::set_regional_short_date_format(picture);
        services::state().gMonthFirst = picture.starts_with('M') ? -1 : 0;
    }

    // The members the host library was asked for, in order, with the
    // creation and release of each object.
    std::vector<std::string> host_members() const { return host->members(); }

    std::vector<std::string> box_texts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : driver.boxes())
            texts.push_back(box.text);
        return texts;
    }
};

}
