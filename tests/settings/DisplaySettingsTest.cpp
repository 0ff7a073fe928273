/*
 * Checks how LoadDisplaySettings turns the stored display columns into the strings of
 * display_settings(), the Check1 box and the selection of two filter lists on the main window. A
 * test writes columns through the fixture, runs the load and compares fields and controls. The
 * columns are taken in a fixed order, so a value that fails leaves the later fields as they were.
 * The lists must be filled before the load, which selects among their entries.
 */
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "listing/ListingServices.h"
#include "settings/DisplaySettings.h"

namespace settings::testing {

namespace {

using services::state;

class DisplaySettingsTest : public SettingsFixture {
protected:
    DisplaySettingsTest()
    {
        // These tests do not run LoadAdminOptions, so the folder the load reads from is set by
        // hand.
        state().data.gDataPath = data;
        // The filters as the start-up fills them: their leading entry chosen.
        for (auto* filter : { &main().Combo1, &main().Combo21 }) {
            filter->clear();
            for (const char* entry : { "PUMPS", "MAIN HALL", "VALVES" })
                filter->add_item(entry);
        }
        // Added last, yet index 0 below must pick it: the tests count on the leading blank sorting
        // it before the names.
        main().Combo1.add_item(" ALL CATEGORIES");
        main().Combo21.add_item(" ALL BUILDINGS");
        main().Combo1.set_list_index(0, forms::FireEvents::No);
        main().Combo21.set_list_index(0, forms::FireEvents::No);
    }

    void set_row(std::initializer_list<std::pair<const char*, vb::Variant>> columns)
    {
        // Columns not named here keep their value, so in a loop an earlier case's value stays
        // until it is written again.
        for (const auto& [name, stored] : columns)
            set_security(name, stored);
    }
};

TEST_F(DisplaySettingsTest, BlankColumnsGiveWhiteAndTheDefaults)
{
    const vb::Variant null = vb::Variant::null();
    set_row({ { "OutBG", null }, { "OutBG2", null }, { "OutFG", "" }, { "OutFG2", "  " }, { "RepBG", null },
        { "OutFont", null }, { "OutCellWidth", null }, { "StartLock", null }, { "StartupCat", null },
        { "StartupBldg", null } });
    // Ticked first, so that the clear box expected below has to come from the load.
    main().Check1.set_value(forms::vbChecked, forms::FireEvents::No);

    LoadDisplaySettings();

    const DisplaySettings& d = display_settings();
    // 16777215 is 255 * 65536 + 255 * 256 + 255: full red, green and blue.
    for (const std::string* colour : { &d.gOutBackColor, &d.gOutFixedBackColor, &d.gOutForeColor,
             &d.gOutFixedForeColor, &d.gOutGridBackColor })
        EXPECT_EQ(*colour, "16777215");
    EXPECT_EQ(d.gOutFontSize, "8");
    EXPECT_EQ(d.gOutCellWidth, "2500");
    EXPECT_EQ(d.gStartLock, "0");
    EXPECT_EQ(main().Check1.value(), forms::vbUnchecked);
    EXPECT_EQ(d.gStartupCategory, "");
    EXPECT_EQ(main().Combo1.text(), " ALL CATEGORIES");
    EXPECT_EQ(main().Combo21.text(), " ALL BUILDINGS");
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(DisplaySettingsTest, StoredValuesAsTheRecordKeepsThem)
{
    set_row({ { "OutBG", " 255 " }, { "OutFont", " 10 " }, { "OutCellWidth", " 3000 " } });
    LoadDisplaySettings();
    EXPECT_EQ(display_settings().gOutBackColor, "255");
    // Not written by this test: the row's own 12632256 (192 in all three colour parts) comes
    // through, where a blank would have given white.
    EXPECT_EQ(display_settings().gOutFixedBackColor, "12632256");
    EXPECT_EQ(display_settings().gOutFontSize, "10");
    EXPECT_EQ(display_settings().gOutCellWidth, "3000");
}

TEST_F(DisplaySettingsTest, StartLockIsOffOnlyForZeroOrBlank)
{
    // The stored text is compared as it is, without trimming: "0 " with its blank counts as
    // locked. Whatever the text, the field ends as 1 or 0.
    const std::pair<const char*, bool> cases[] = { { "1", true }, { "YES", true }, { "0 ", true }, { "0", false },
        { "", false } };
    for (const auto& [stored, locked] : cases) {
        SCOPED_TRACE(stored);
        set_security("StartLock", stored);
        LoadDisplaySettings();
        EXPECT_EQ(display_settings().gStartLock, locked ? "1" : "0");
        EXPECT_EQ(main().Check1.value(), locked ? forms::vbChecked : forms::vbUnchecked);
    }
}

TEST_F(DisplaySettingsTest, StartupFiltersSelectTheirEntryOrKeepTheLeadingOne)
{
    struct Case {
        const char* category;
        const char* building;
        const char* category_entry;
        const char* building_entry;
        const char* category_field;
        const char* building_field;
    };
    const Case cases[] = {
        { " ALL CATEGORIES", " ALL BUILDINGS", " ALL CATEGORIES", " ALL BUILDINGS", "ALL CATEGORIES", "ALL BUILDINGS" },
        { " all categories", "main hall ", " ALL CATEGORIES", "MAIN HALL", "ALL CATEGORIES", "MAIN HALL" },
        { "valves", "OLD HALL", "VALVES", " ALL BUILDINGS", "VALVES", "OLD HALL" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        // An unmatched name leaves the selection alone. Without this reset the third case, whose
        // OLD HALL is no entry, would still show MAIN HALL from the second.
        main().Combo1.set_list_index(0, forms::FireEvents::No);
        main().Combo21.set_list_index(0, forms::FireEvents::No);
        set_row({ { "StartupCat", c.category }, { "StartupBldg", c.building } });
        LoadDisplaySettings();
        EXPECT_EQ(main().Combo1.text(), c.category_entry);
        EXPECT_EQ(main().Combo21.text(), c.building_entry);
        // The field gets the stored name trimmed and in capitals even when the list has no such
        // entry, as with OLD HALL.
        EXPECT_EQ(display_settings().gStartupCategory, c.category_field);
        EXPECT_EQ(display_settings().gStartupBuilding, c.building_field);
        EXPECT_EQ(listing::display_settings().gStartupCategory, c.category_field); // for Reset All Filters
    }
}

TEST_F(DisplaySettingsTest, AFontSizeThatIsNoNumberReportsAndAppliesNothingAfterIt)
{
    vb::retry_state().gRetryLimit = 3;
    set_row({ { "OutBG", "255" }, { "OutFont", "big" }, { "StartLock", "1" }, { "StartupCat", "VALVES" } });

    LoadDisplaySettings();

    EXPECT_EQ(box_titles(), (std::vector<std::string> { "KD168 : Retrieval Error" }));
    EXPECT_EQ(log_lines(), (std::vector<std::string> { "ERROR: KD168 : Retrieval Error" }));
    EXPECT_EQ(driver.last_box().text.rfind("Could not retrieve data from database.\r\n(", 0), 0u);
    EXPECT_EQ(display_settings().gOutBackColor, "255");
    // The width, the lock and the filter come after the font size and stay untouched, while the
    // colour read before it is kept.
    EXPECT_EQ(display_settings().gOutCellWidth, "");
    EXPECT_EQ(display_settings().gStartLock, "");
    EXPECT_EQ(main().Check1.value(), forms::vbUnchecked);
    EXPECT_EQ(main().Combo1.text(), " ALL CATEGORIES");
}

}

}
