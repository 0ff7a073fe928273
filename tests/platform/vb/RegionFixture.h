#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/vb/Dates.h"

// Runs each case in a fixed region and at a fixed "now", restoring the
// process locale and the system clock afterwards.
class RegionFixture : public ::testing::Test {
protected:
    void SetUp() override { use_region("M/d/yyyy"); }

    void TearDown() override
    {
        vb::set_regional_short_date_format("");
        vb::set_regional_time_format("");
        vb::set_clock({});
    }

    static void use_region(std::string short_date, std::string time = "h:mm:ss AM/PM")
    {
        vb::set_regional_short_date_format(std::move(short_date));
        vb::set_regional_time_format(std::move(time));
        vb::set_clock([] { return vb::DateSerial(2024, 3, 5) + vb::TimeSerial(14, 7, 9); });
    }
};
