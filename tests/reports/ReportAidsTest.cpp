/*
 * Checks two windows that help with writing reports: frmSchema, which lists tables and fields in
 * columns made with tabs, and frmRepVar, which lists the report variables. The first is shown
 * directly at several screen resolutions, the second through the report editor's own button. The
 * resolution is set on the shared screen object, so the fixture puts it back after each test.
 */
#include "reports/ReportsFixture.h"

#include "reports/ReportAids.h"
#include "reports/frmRepEdit.h"
#include "platform/forms/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace reports {
namespace {

class ReportAidsTest : public testing::ReportsFixture {
protected:
    // Runs after a failed test too, so an overridden resolution can't reach the next one.
    ~ReportAidsTest() override { forms::screen().override_twips_per_pixel(15); }
};

long tabs_of(const std::string& entry) { return std::count(entry.begin(), entry.end(), '\t'); }

TEST_F(ReportAidsTest, FieldListByScreenResolutionAndReopened)
{
    struct Case {
        int twipsPerPixel;
        long tabs3, tabs64, tabs73;
    };
    // At 1440 twips to the inch these are 96, 120 and 144 dots per inch. Only the middle one needs
    // an extra tab in these three entries.
    for (const Case c : { Case { 15, 2, 2, 3 }, Case { 12, 3, 3, 4 }, Case { 10, 2, 2, 3 } }) {
        SCOPED_TRACE(c.twipsPerPixel);
        forms::screen().override_twips_per_pixel(c.twipsPerPixel);
        // The second opening shows that the list is filled afresh: it has 81 entries again, not
        // 162.
        for (int opening = 0; opening < 2; ++opening) {
            auto& f = forms::instance<frmSchema>();
            f.show(forms::Modal::No);
            const auto list = entries(f.List1);
            ASSERT_EQ(list.size(), 81u);
            EXPECT_EQ(f.List1.list_index(), 0);
            EXPECT_EQ(list[0], "[building] - Building (T50)\t\t\tBuilding");
            EXPECT_EQ(list[5], "[defaults] - dClass (T50) \t\t\tDefault Class");
            EXPECT_EQ(list[21], "[eattach] - AttachPath (M)\t\t\tAttachment title");
            EXPECT_EQ(list[80], "[utemplate] - FieldTitle (T30)\t\t\tField title");
            EXPECT_EQ(tabs_of(list[2]), c.tabs3);
            EXPECT_EQ(tabs_of(list[63]), c.tabs64);
            EXPECT_EQ(tabs_of(list[72]), c.tabs73);
            EXPECT_EQ(tabs_of(list[33]), 2); // fixed counts stay whatever the screen
            EXPECT_EQ(tabs_of(list[18]), 4);
            f.Command2.fire_click();
            EXPECT_FALSE(forms::is_loaded<frmSchema>());
        }
    }
}

TEST_F(ReportAidsTest, VariablesFilledByTheEditorWithTheirCount)
{
    auto& editor = forms::instance<frmRepEdit>();
    editor.show(forms::Modal::No);
    // Registered before the click, because the click shows frmRepVar modally and returns only once
    // it has closed.
    driver.on_modal("frmRepVar", [](forms::Form& f) {
        auto& v = dynamic_cast<frmRepVar&>(f);
        EXPECT_EQ(v.Text1.text(),
            "_!DF_ = Current Date Format\r\n_!CD_ = Current Date\r\n_!CT_ = Current Time\r\n"
            "_!CU_ = User Account Name / Number\r\n_!UN_ = User's Full Name\r\n_!UT_ = User's Title\r\n"
            "_!UC_ = User's Class");
        EXPECT_EQ(v.Label12.caption(), "7");
        v.Command5.fire_click();
    });
    editor.Command2.fire_click();
    EXPECT_FALSE(forms::is_loaded<frmRepVar>());
}

}
}
