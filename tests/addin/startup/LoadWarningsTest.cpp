// An item whose manufacturer the contacts add-in no longer knows: loading
// it says so, once, whenever it is the item the main window ends up showing
// (at the start, on a click, after a filter's rebuild), and never for it when
// a command only passes it on the way to another item (the listing's rebuild
// after a save, a rename or a delete loads its first item before the
// command selects its own).

#include "StartUpFixture.h"

#include "platform/forms/Windows.h"

#include <functional>
#include <string>
#include <vector>

namespace startup::testing {
namespace {

constexpr const char* kTitle = "Company Assignment Error";

class LoadWarningsTest : public StartUpFixture {
protected:
    LoadWarningsTest()
    {
        execute(equipment_db(), "INSERT INTO Equip (e_ID, e_Desc, e_Cat, eManufacturer) VALUES (?, ?, 'GENERAL', ?)",
            { std::string("AAA-1"), std::string("OLD PUMP"), std::string("GHOST CO") });
        add_item("BBB-2", "NEW MOTOR");
        add_item("CCC-3", "SPARE MOTOR");
    }

    // The manufacturers the boxes titled so named, in order.
    std::vector<std::string> warned() const
    {
        std::vector<std::string> named;
        for (const auto& box : driver.boxes())
            if (box.title == kTitle)
                named.push_back(box.text.substr(0, box.text.find(')') + 1));
        return named;
    }

    int row_of(const std::string& id)
    {
        for (int i = 0; i < f().List1.list_count(); ++i)
            if (f().List1.list(i).rfind(id + ":", 0) == 0)
                return i;
        return -1;
    }

    const std::vector<std::string> kOnce { "The assigned manufacturer (GHOST CO)" };
};

TEST_F(LoadWarningsTest, TheItemShownIsWarnedAboutOnceAndNoItemPassedOnTheWay)
{
    ASSERT_FALSE(start());
    ASSERT_EQ(f().Text1.text(), "AAA-1");
    EXPECT_EQ(warned(), kOnce) << "the start";
    EXPECT_TRUE(f().visible()) << "the box came once the window was shown";

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* shown; // the item shown after it
        bool warns;
    };
    const std::vector<Step> steps {
        { "a click on another item", [this] { f().List1.user_click_row(row_of("BBB-2")); }, "BBB-2", false },
        { "a save of that item",
            [this] {
                f().Command4.user_click(); // EDIT
                f().Text3.set_text("M-2", forms::FireEvents::Yes);
                f().Command26.user_click(); // SAVE
            },
            "BBB-2", false },
        { "a click on the item", [this] { f().List1.user_click_row(row_of("AAA-1")); }, "AAA-1", true },
        { "a click on the next", [this] { f().List1.user_click_row(row_of("CCC-3")); }, "CCC-3", false },
        { "a save of the next",
            [this] {
                f().Command4.user_click();
                f().Text3.set_text("M-3", forms::FireEvents::Yes);
                f().Command26.user_click();
            },
            "CCC-3", false },
        { "a filter's rebuild, which shows the first item",
            [this] { f().Combo1.set_text("GENERAL", forms::FireEvents::Yes); }, "AAA-1", true },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        driver.clear_boxes();
        step.act();
        EXPECT_EQ(f().Text1.text(), step.shown);
        EXPECT_EQ(warned(), step.warns ? kOnce : std::vector<std::string> {});
    }
}

}
}
