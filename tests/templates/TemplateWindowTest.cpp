/*
 * Checks how the template window is filled, which buttons and boxes an account may use, and how it
 * answers the keyboard and a larger font setting. The loader is called directly on a window with
 * text already in it, so leftovers would show. The other tests mostly open the window as the
 * program does and act on it inside a callback. Tables of cases carry the rights and the odd field
 * numbers, and each case states the complete expected contents or button states.
 */
#include "TemplateFixture.h"
#include "WrappingVfs.h"

#include "templates/LoadTemplateFields.h"

#include "platform/forms/Screen.h"

#include <sqlite3.h>

namespace templates::testing {
namespace {

class TemplateWindowTest : public TemplateFixture { };

// ---- The loader ------------------------------------------------------------

struct LoaderCase {
    // One filling of the window: what the main window shows, what is stored, and what the boxes
    // must hold afterwards.
    const char* name;
    std::string itemId;       // shown in the main window
    std::string templateName; // passed to the loader
    // Kept apart from the name passed to the loader, so that a case can ask for "  pumps" while
    // the titles are stored under "PUMPS".
    std::string storedTemplate; // the titles' template
    std::vector<std::pair<std::string, std::string>> titles;
    std::vector<std::pair<std::string, std::string>> values; // TemplateValue rows of the item
    // Values are looked up by item, so this name may differ from the template shown without hiding
    // them.
    std::string valueTemplate; // the template the values are stored under
    Rows expectedTitles;
    Rows expectedValues;
};

// Expected contents when all rows hold the same text, such as "(undefined)" for a template without
// titles.
Rows all(const std::string& text)
{
    Rows r;
    r.fill(text);
    return r;
}

// Each case clears both tables, stores its own rows and calls the loader on a new window. Rows are
// placed by their field number and not by their order in the table.
TEST_F(TemplateWindowTest, LoaderFillsTitlesAndValuesByFieldNumber)
{
    // A field number counts when, without its outer blanks, it is a plain 1 to 13: " 7" fills row
    // 7 and "9 " row 9, while "14", "0", "01" and a blank are passed over. Of two rows with the
    // same number the later one stays. Without any titles, even a stored value such as "230" is
    // not shown.
    const std::vector<LoaderCase> cases {
        { "undefined template: typed values do not survive", "PUMP-01", "PUMPS", "PUMPS", {}, { { "1", "230" } }, "PUMPS",
            all("(undefined)"), all("") },
        { "partial titles", "PUMP-01", "PUMPS", "PUMPS", { { "1", "VOLTAGE" }, { "3", " PHASE " } },
            { { "1", "230" }, { "5", "BLUE" } }, "PUMPS", filled({ { 1, "VOLTAGE" }, { 3, "PHASE" } }),
            filled({ { 1, "230" }, { 5, "BLUE" } }) },
        { "odd field numbers are skipped, blanks around one are not", "PUMP-01", "PUMPS", "PUMPS",
            { { "14", "X" }, { "01", "Y" }, { " 7", "SEVEN" }, { " ", "Z" } },
            { { "0", "A" }, { "9 ", "NINE" } }, "PUMPS", filled({ { 7, "SEVEN" } }), filled({ { 9, "NINE" } }) },
        { "the row read last wins", "PUMP-01", "PUMPS", "PUMPS", { { "2", "FIRST" }, { "2", "SECOND" } },
            { { "2", "OLD" }, { "2", "NEW" } }, "PUMPS", filled({ { 2, "SECOND" } }), filled({ { 2, "NEW" } }) },
        { "values stored under another template", "PUMP-01", "PUMPS", "PUMPS", { { "4", "SIZE" } }, { { "4", "XL" } },
            "MOTORS", filled({ { 4, "SIZE" } }), filled({ { 4, "XL" } }) },
        { "name and identifier in another case", "pump-01 ", "  pumps", "PUMPS", { { "1", "VOLTAGE" } }, { { "1", "230" } },
            "PUMPS", filled({ { 1, "VOLTAGE" } }), filled({ { 1, "230" } }) },
        { "apostrophes in the name and the identifier", "O'NEIL-1", "o'brien", "O'BRIEN", { { "1", "VOLTAGE" } },
            { { "1", "230" } }, "PUMPS", filled({ { 1, "VOLTAGE" } }), filled({ { 1, "230" } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        execute("DELETE FROM UTemplate");
        execute("DELETE FROM TemplateValue");
        define(c.storedTemplate, c.titles);
        // The item is stored trimmed and in capitals, while the main window keeps it as typed. So
        // "pump-01 " has to find the rows of "PUMP-01".
        store(c.valueTemplate, vb::Trim(vb::UCase(c.itemId)), c.values);
        show_item(c.itemId, "", "");
        frmTemplate& w = window();
        // Text is put in all value boxes beforehand, because a loader that wrote only the rows it
        // found would leave the others as they were.
        for (int row = 1; row <= kTemplateRows; ++row)
            w.ValueBox(row).set_text("typed", forms::FireEvents::No);

        LoadTemplateFields(c.templateName);

        EXPECT_EQ(titles(w), c.expectedTitles);
        EXPECT_EQ(values(w), c.expectedValues);
        w.unload();
    }
    EXPECT_TRUE(driver.boxes().empty());
}

// The file cannot be opened, so each try fails. However many tries there are, the user sees one
// box, one log line is written and the window keeps its contents.
TEST_F(TemplateWindowTest, LoaderReportsKD163AfterItsTries)
{
    define("PUMPS", { { "1", "VOLTAGE" } });
    // A limit of 0 still gives one try. With the one opening made by the report, limits of 0, 1
    // and 3 lead to 2, 2 and 4 openings.
    for (const int limit : { 0, 1, 3 }) {
        SCOPED_TRACE(limit);
        vb::retry_state().gRetryLimit = static_cast<std::int16_t>(limit);
        driver.clear_boxes();
        host->clear();
        frmTemplate& w = window();
        w.TitleBox(1).set_text("kept", forms::FireEvents::No);
        int opens = 0;
        {
            // The inner block ends the failure before the results are checked.
            WrappingVfs vfs;
            vfs.hooks.open = [&](const std::string& path, bool mainDb) {
                // Openings of journals and of other databases are neither counted nor refused,
                // otherwise the number of tries could not be told from the count.
                if (!mainDb || path.find("gEInfo") == std::string::npos)
                    return SQLITE_OK;
                ++opens;
                return SQLITE_CANTOPEN;
            };
            LoadTemplateFields("PUMPS");
        }
        // Each try, then the report's look for log lines waiting before its own.
        EXPECT_EQ(opens, std::max(limit, 1) + 1);
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, "KD163: Retrieval Error");
        EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
        // Only the start of the text is compared, as the part in brackets goes on with details
        // that this test does not fix.
        EXPECT_TRUE(driver.last_box().text.starts_with("Could not retrieve data from database.\r\n("));
        EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD163: Retrieval Error" });
        // The title set before the call is still there, so a failed load does not empty the boxes.
        EXPECT_EQ(w.TitleBox(1).text(), "kept");
        w.unload();
    }
}

// ---- Modes and rights ---------------------------------------------------------

struct ModeCase {
    // The first two lines and the switches are what the account and the settings say; the last
    // three flags are what the window must allow as a result.
    TemplateOpening opening;
    const char* level;
    bool regEdit, regDel, regTemp, settingsRead;
    bool edit, del, titles; // the account's rights in the window
};

class TemplateModesTest : public TemplateFixture, public ::testing::WithParamInterface<ModeCase> { };

// Opens the window, starts editing, aborts and closes it with Esc, checking the controls at each
// stage. The same expected rights serve for all stages, so a stage that worked out its rights
// differently would fail.
TEST_P(TemplateModesTest, ButtonsAndBoxesFollowTheOneRightsRule)
{
    const ModeCase c = GetParam();
    auto& s = services::state();
    s.account.gAccessLevel = c.level;
    s.settings.gSettingsLoaded = c.settingsRead;
    s.admin.RegEdit = c.regEdit;
    s.admin.RegDel = c.regDel;
    s.admin.RegTemp = c.regTemp;
    define("PUMPS", { { "1", "VOLTAGE" } });
    store("PUMPS", "PUMP-01", { { "1", "230" }, { "2", "3" } });
    f.Picture1.set_picture(forms::Picture("logo.png", 85, 62));

    open(c.opening, [&](frmTemplate& w) {
        EXPECT_EQ(w.Picture1.picture().path(), "logo.png");
        // A read-only window hides the five buttons that change something and moves Command31 into
        // the space. The rest of the callback is about editing, so it ends here.
        if (c.opening == TemplateOpening::ReadOnly) {
            for (auto* b : { &w.Command1, &w.Command2, &w.Command3, &w.Command4, &w.Command5 })
                EXPECT_FALSE(b->visible()) << b->name();
            EXPECT_EQ(w.Command31.left(), 90);
            EXPECT_TRUE(w.Command31.enabled());
            EXPECT_TRUE(w.Command25.enabled());
            return;
        }
        // Used both after opening and after ABORT, because the two must leave the window in the
        // same state. The boxes are locked and grey for all accounts, even those that may edit.
        auto viewState = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(w.Command4.enabled(), c.edit);
            EXPECT_EQ(w.Command3.enabled(), c.del);
            for (auto* b : { &w.Command1, &w.Command2, &w.Command5 })
                EXPECT_FALSE(b->enabled()) << b->name();
            EXPECT_TRUE(w.Command31.enabled());
            EXPECT_TRUE(w.Command25.enabled());
            for (int row = 1; row <= kTemplateRows; ++row) {
                EXPECT_TRUE(w.TitleBox(row).locked());
                EXPECT_TRUE(w.ValueBox(row).locked());
                EXPECT_EQ(w.TitleBox(row).back_color(), design::kGrey);
                EXPECT_EQ(w.TitleBox(row).border_style(), 0);
            }
        };
        viewState("as opened");

        // EDIT by its handler, whatever the button's state: the titles still
        // follow the template right.
        w.Command4.on_click();
        // Saving the values is possible here because the template has titles, whereas saving the
        // titles also needs the template right. The value boxes are unlocked in either case.
        EXPECT_TRUE(w.Command1.enabled());
        EXPECT_EQ(w.Command2.enabled(), c.titles);
        EXPECT_TRUE(w.Command5.enabled());
        for (auto* b : { &w.Command3, &w.Command4, &w.Command25, &w.Command31 })
            EXPECT_FALSE(b->enabled()) << b->name();
        for (int row = 1; row <= kTemplateRows; ++row) {
            EXPECT_EQ(w.TitleBox(row).locked(), !c.titles);
            EXPECT_EQ(w.TitleBox(row).back_color(), c.titles ? design::kWhite : design::kGrey);
            EXPECT_FALSE(w.ValueBox(row).locked());
        }
        // The focus goes to the first title box even when that box is locked.
        EXPECT_EQ(w.active_control(), &w.Text2);
        // Esc does not close the window while editing.
        w.press_key(27);
        EXPECT_TRUE(w.visible());

        // ABORT is also called by its handler, and it has to restore the stored values as well as
        // the buttons. With editing over, Esc closes the window again.
        w.Command5.on_click();
        viewState("after ABORT");
        EXPECT_EQ(values(w), filled({ { 1, "230" }, { 2, "3" } }));
        w.press_key(27);
        EXPECT_FALSE(w.loaded());
    });
    EXPECT_TRUE(driver.boxes().empty());
}

// Level "2" has all three rights whatever the switches say. At level "1" each switch gives one
// right: with just the first one on, the expected flags are true, false, false. Levels "0" and "9"
// get nothing even with all switches on.
INSTANTIATE_TEST_SUITE_P(TemplateWindowTest, TemplateModesTest,
    ::testing::Values(ModeCase { TemplateOpening::View, "2", false, false, false, true, true, true, true },
        ModeCase { TemplateOpening::View, "1", true, false, false, true, true, false, false },
        ModeCase { TemplateOpening::View, "1", false, true, false, true, false, true, false },
        ModeCase { TemplateOpening::View, "1", false, false, true, true, false, false, true },
        ModeCase { TemplateOpening::View, "1", true, true, true, true, true, true, true },
        ModeCase { TemplateOpening::View, "0", true, true, true, true, false, false, false },
        // Settings that failed to load count every switch off; the level stays.
        ModeCase { TemplateOpening::View, "2", false, false, false, false, true, true, true },
        ModeCase { TemplateOpening::View, "1", true, true, true, false, false, false, false },
        ModeCase { TemplateOpening::View, "9", true, true, true, true, false, false, false },
        ModeCase { TemplateOpening::ReadOnly, "2", true, true, true, true, true, true, true },
        ModeCase { TemplateOpening::ReadOnly, "0", false, false, false, true, false, false, false }));

// The text "(undefined)" only marks the missing template, so EDIT removes it before it could be
// saved as thirteen titles. Values cannot be saved without titles, which leaves saving the titles
// as the first step.
TEST_F(TemplateWindowTest, EditOfAnUndefinedTemplateEmptiesTitlesAndKeepsSaveOff)
{
    store("PUMPS", "PUMP-01", { { "1", "230" } });
    open(TemplateOpening::View, [&](frmTemplate& w) {
        EXPECT_EQ(titles(w), all("(undefined)"));
        EXPECT_EQ(values(w), all(""));
        w.Command4.user_click();
        EXPECT_EQ(titles(w), all(""));
        EXPECT_FALSE(w.Command1.enabled());
        EXPECT_TRUE(w.Command2.enabled());
    });
}

// ABORT must also empty the boxes that have no stored value. If it just wrote back the stored
// rows, the text typed in fields 2 and 3 would stay and look as if it were saved.
TEST_F(TemplateWindowTest, AbortShowsOnlyWhatIsStored)
{
    define("PUMPS", { { "1", "VOLTAGE" }, { "2", "PHASE" }, { "3", "SIZE" } });
    store("PUMPS", "PUMP-01", { { "1", "230" } }); // fields 2 and 3 have no stored value
    open(TemplateOpening::View, [&](frmTemplate& w) {
        w.Command4.user_click();
        // The box names do not follow the rows. Text1 and Text14 are the title and value of row 2,
        // Text15 is the value of row 1 and Text16 that of row 3.
        w.Text1.set_text("TYPED TITLE", forms::FireEvents::Yes);
        w.Text15.set_text("999", forms::FireEvents::Yes);
        w.Text14.set_text("typed", forms::FireEvents::Yes);
        w.Text16.set_text("typed", forms::FireEvents::Yes);
        w.Command5.user_click();
        EXPECT_EQ(titles(w), filled({ { 1, "VOLTAGE" }, { 2, "PHASE" }, { 3, "SIZE" } }));
        EXPECT_EQ(values(w), filled({ { 1, "230" } }));
    });
}

// ---- Keyboard ---------------------------------------------------------------

TEST_F(TemplateWindowTest, EnterRunsRowByRowAndTheBarIsRefused)
{
    // Enter goes from a title to its value and on to the next row's title. The first two rows are
    // swapped in the names, so the chain starts at Text2. From row 3 on, the value's number is the
    // title's plus 13: Text3 leads to Text16, which leads to Text4.
    const std::vector<std::pair<const char*, const char*>> chain { { "Text2", "Text15" }, { "Text15", "Text1" },
        { "Text1", "Text14" }, { "Text14", "Text3" }, { "Text3", "Text16" }, { "Text16", "Text4" },
        { "Text4", "Text17" }, { "Text17", "Text5" }, { "Text5", "Text18" }, { "Text18", "Text6" },
        { "Text6", "Text19" }, { "Text19", "Text7" }, { "Text7", "Text20" }, { "Text20", "Text8" },
        { "Text8", "Text21" }, { "Text21", "Text9" }, { "Text9", "Text22" }, { "Text22", "Text10" },
        { "Text10", "Text23" }, { "Text23", "Text11" }, { "Text11", "Text24" }, { "Text24", "Text12" },
        { "Text12", "Text25" }, { "Text25", "Text13" }, { "Text13", "Text26" }, { "Text26", "Command4" } };
    define("PUMPS", { { "1", "VOLTAGE" } });

    enum class Mode { View, Edit, ReadOnly };
    // Enter has to move the focus in locked boxes too, so the whole chain is run in all three
    // modes.
    for (const Mode mode : { Mode::View, Mode::Edit, Mode::ReadOnly }) {
        SCOPED_TRACE(static_cast<int>(mode));
        open(mode == Mode::ReadOnly ? TemplateOpening::ReadOnly : TemplateOpening::View, [&](frmTemplate& w) {
            if (mode == Mode::Edit)
                w.Command4.user_click();
            for (const auto& [from, to] : chain) {
                auto& box = dynamic_cast<forms::TextBox&>(*w.find(from));
                // The text is compared before and after, since Enter may move the focus but must
                // not add anything to the box.
                const std::string before = box.text();
                box.set_focus();
                w.press_key(13);
                // EDIT takes the focus only where it can be clicked.
                const bool stays = std::string(to) == "Command4" && mode != Mode::View;
                EXPECT_EQ(w.active_control()->name(), stays ? from : to) << from;
                EXPECT_EQ(box.text(), before) << from;
            }
            if (mode != Mode::Edit)
                return;
            // Characters are typed just in edit mode, where the boxes are unlocked. Each box is
            // emptied first, so "a|b" must leave exactly "ab": the bar is dropped and the letters
            // around it stay.
            for (int row = 1; row <= kTemplateRows; ++row) {
                for (forms::TextBox* box : { &w.TitleBox(row), &w.ValueBox(row) }) {
                    box->set_text("", forms::FireEvents::Yes);
                    box->set_focus();
                    w.type_text("a|b");
                    EXPECT_EQ(box->text(), "ab") << box->name();
                }
            }
        });
    }
}

// At 12 twips per pixel the picture stands at 7445 and 390 instead of 7260 and 330.
TEST_F(TemplateWindowTest, LargeFontsMoveTheHeaderPicture)
{
    for (const int tpp : { 15, 12 }) {
        // The scale is set before the window is made, and the window is unloaded after each pass
        // so that the next one is laid out at its own scale.
        forms::screen().override_twips_per_pixel(tpp);
        frmTemplate& w = window();
        if (tpp == 12) {
            EXPECT_EQ(w.Picture3.left(), 8895 - 1450);
            EXPECT_EQ(w.Picture3.top(), 390);
        } else {
            EXPECT_EQ(w.Picture3.left(), 7260);
            EXPECT_EQ(w.Picture3.top(), 330);
        }
        w.unload();
    }
    // The screen object is shared, so an override left in place would carry over into later tests.
    forms::screen().clear_override();
}

}
}
