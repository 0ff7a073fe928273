/*
 * Checks how the rows of OpStatus become status colours. LoadOpStates turns the table into the
 * list gOpStates, one text per row with status and state joined by two middle dots, and
 * ColorOpStatus looks up the combo's text there to set its colours and bold. The list is shared
 * state, so each test writes its rows, loads, and only then asks for a look; a changed table has
 * no effect until the next load.
 */
#include "items/OpStates.h"

#include "items/EquipmentSite.h"
#include "mainwindow/layout/frmMain.h"

namespace items {
namespace {

using keldor::testing::EquipmentSite;

// Colours hold red in the lowest byte, then green, then blue: 48128 is 188 * 256, a green of 188,
// and 255 is full red.
constexpr forms::Color kGreen = 48128;
constexpr forms::Color kRed = 255;
constexpr forms::Color kWhite = 16777215;

// The defaulted comparison covers all three members, so one expectation catches a wrong bold as
// well as a wrong colour.
struct Look {
    forms::Color back;
    forms::Color text;
    bool bold;
    bool operator==(const Look&) const = default;
};

class StatusClassTest : public EquipmentSite {
protected:
    void classes(const std::vector<std::pair<vb::Variant, vb::Variant>>& rows)
    {
        // Existing rows go first, so the list holds just the given rows in the order given.
        execute("DELETE FROM OpStatus");
        for (const auto& [status, state] : rows)
            execute("INSERT INTO OpStatus (Op_Status, OpState) VALUES (?, ?)", { status, state });
    }

    Look look_of(const std::string& status)
    {
        auto& combo = mainwindow::main_window().Combo3;
        combo.clear();
        combo.add_item(" ");
        // The blank entry is already listed, so a blank status is not added twice.
        if (status != " ")
            combo.add_item(status);
        // No events fire here, which leaves the explicit ColorOpStatus call below to do the
        // colouring.
        combo.set_text(status, forms::FireEvents::No);
        ColorOpStatus(combo);
        return { combo.back_color(), combo.fore_color(), combo.font().bold };
    }
};

TEST_F(StatusClassTest, ListKeepsTableOrderAndEndsWithEmptyElement)
{
    // Blanks around a status are kept, and a null state becomes empty text after the separator.
    classes({ { " Idle ", "1" }, { "DOWN", vb::Variant::null() }, { "AT REPAIR", "0" } });
    LoadOpStates();
    EXPECT_EQ(gOpStates(),
        (std::vector<std::string> { " Idle \u00B7\u00B71", "DOWN\u00B7\u00B7", "AT REPAIR\u00B7\u00B70", "" }));
}

TEST_F(StatusClassTest, ColoursFollowTheClassOfTheExactStatus)
{
    // The last row is listed as "A··B··1"; its part before the first separator is "A", which
    // differs from the status "A··B" in the combo.
    classes({ { "OPERATIONAL", "1" }, { "NON-OPERATIONAL", "0" }, { "PENDING", "" }, { "OPERATIONAL", "0" },
        { "A\u00B7\u00B7B", "1" } });
    LoadOpStates();
    const Look working { kGreen, forms::kBlack, false };
    const Look broken { kRed, kWhite, true };
    const Look plain { kWhite, forms::kBlack, false };
    const std::vector<std::pair<std::string, Look>> cases {
        { "OPERATIONAL", working },     // the first of two equal rows decides
        { "NON-OPERATIONAL", broken },
        { "PENDING", plain },
        { "operational", plain },       // another letter case does not match
        { " ", plain },                 // the blank entry matches nothing
        { "UNKNOWN", plain },
        { "A\u00B7\u00B7B", plain },    // cut at its own separator, it never matches
    };
    for (const auto& [status, look] : cases)
        EXPECT_EQ(look_of(status), look) << status;
}

TEST_F(StatusClassTest, RecolouringReplacesThePreviousLook)
{
    classes({ { "DOWN", "0" }, { "UP", "1" } });
    LoadOpStates();
    // Both looks are taken from the same combo, so the second shows that red, white text and bold
    // are all undone.
    EXPECT_EQ(look_of("DOWN"), (Look { kRed, kWhite, true }));
    EXPECT_EQ(look_of("UP"), (Look { kGreen, forms::kBlack, false }));
}

TEST_F(StatusClassTest, UnreadableTableLeavesOnlyTheEmptyElementAndEveryStatusWhite)
{
    classes({ { "DOWN", "0" } });
    LoadOpStates();
    // One row and the closing empty element make two, proving the list was filled before the
    // folder breaks; the single element afterwards therefore comes from the reload.
    ASSERT_EQ(gOpStates().size(), 2u);

    break_data_folder();
    LoadOpStates();
    EXPECT_EQ(gOpStates(), std::vector<std::string> { "" });
    EXPECT_EQ(look_of("DOWN"), (Look { kWhite, forms::kBlack, false }));
    // The failed load is silent: neither a log line nor a box.
    EXPECT_TRUE(host->calls_of("writeLog").empty());
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(StatusClassTest, MissingClassColumnLeavesEveryStatusWhite)
{
    classes({ { "DOWN", "0" } });
    auto db = dao::OpenDatabase(equipment_db());
    // The row itself stays and only its state column goes, so DOWN loses the "0" that would have
    // coloured it red.
    db.TableDefs()("OpStatus").Fields().Delete("OpState");
    db.Close();
    LoadOpStates();
    EXPECT_EQ(look_of("DOWN"), (Look { kWhite, forms::kBlack, false }));
}

}
}
