/*
 * Checks that a section button scrolls the detail pane to its section, highlights itself and
 * focuses the section's first field when that field is open. The content sits in Picture9, which
 * moves up by the value of VScroll1, so tests compare the two with opposite signs. The load step
 * already clicks GENERAL, which makes the moment when the section colours are set matter;
 * started_window() sets them after load and before showing. Scrolling by hand or by focus must
 * drop the highlight again.
 */
#include "mainwindow/commands/SectionButtons.h"

#include "mainwindow/layout/DetailModes.h"
#include "mainwindow/layout/DetailPane.h"
#include "mainwindow/layout/MainWindowEvents.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"

#include "services/SharedState.h"
#include "platform/forms/Screen.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/win/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace mainwindow {
namespace {

// Colours hold red in the lowest byte, then green, then blue: 206 + 215 * 256 = 55246 for the
// active one.
constexpr forms::Color kInactive = 14737632; // RGB(224, 224, 224)
constexpr forms::Color kActive = 55246;      // RGB(206, 215, 0)

class SectionButtonsTest : public ::testing::Test {
protected:
    SectionButtonsTest()
    {
        services::reset_state();
        services::state().account.gAccessLevel = "2";
        services::state().settings.gSettingsLoaded = true;
        edit_mode_state().gEditMode = "";
        win::set_registry_file((std::filesystem::temp_directory_path() / "keldor-section-buttons-none").string());
        // Fixed frame sizes and 15 twips to a pixel make the viewport height, and with it the
        // scroll range, the same on every machine.
        forms::set_frame_metrics({ .sizable_border = 60, .fixed_border = 45, .caption = 285, .tool_caption = 255 });
        forms::screen().override_twips_per_pixel(15);
        // Both connections are made before a test first calls main_window(), because the load step
        // that this sets off already runs GENERAL's click.
        ConnectMainWindow();
        ConnectSectionButtons();
    }
    ~SectionButtonsTest() override
    {
        forms::set_frame_metrics({});
        forms::screen().clear_override();
        win::set_registry_file("");
        services::reset_state();
    }

    // What the start-up sequence does before the user sees the window.
    frmMain& started_window()
    {
        // The window is fetched while the colour texts are still empty, so the click during load
        // paints nothing and tests begin without a highlight. The texts are the decimal forms of
        // kInactive and kActive.
        frmMain& f = main_window();
        services::state().gSectionColor = "14737632";
        services::state().gSectionActiveColor = "55246";
        f.show();
        return f;
    }

    // Passing nullptr means that no button may be highlighted, since no button equals it.
    void expect_highlight(frmMain& f, forms::CommandButton* active)
    {
        for (forms::CommandButton* button : f.sectionButtons())
            EXPECT_EQ(button->back_color(), button == active ? kActive : kInactive) << button->name();
    }

    // As a member it exists before the constructor body runs and outlives the destructor body, so
    // it covers the whole set-up and clean-up.
    forms::ScopedScriptedDriver driver;
};

TEST_F(SectionButtonsTest, LoadStepRunsGeneralBeforeTheColoursAreSet)
{
    frmMain& f = main_window();
    EXPECT_EQ(f.Picture9.top(), 0);
    EXPECT_EQ(f.VScroll1.value(), 0);
    // The empty colour texts paint nothing: the design colours stay.
    EXPECT_EQ(f.Command6.back_color(), forms::kWhite);
    // This grey equals kInactive, so it proves little alone; the white of Command6 above is what
    // shows that nothing was painted.
    EXPECT_EQ(f.Command10.back_color(), forms::rgb(224, 224, 224));
}

TEST_F(SectionButtonsTest, LoadStepRunsGeneralsClick)
{
    // Were the colours known at load, GENERAL's click would highlight it.
    services::state().gSectionColor = "255";
    // Here the colours are set before main_window(), the reverse of started_window(). The inactive
    // one is plain red, 255, which cannot be mistaken for the design grey.
    services::state().gSectionActiveColor = "55246";
    frmMain& f = main_window();
    EXPECT_EQ(f.Command6.back_color(), kActive);
    EXPECT_EQ(f.Command10.back_color(), 255);
}

// One row for each section: the distance in twips from the top of the content, and the name of the
// field that takes the focus when it is open.
struct Jump {
    const char* section;
    int offset;
    const char* firstField;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SectionJumpTest : public SectionButtonsTest, public ::testing::WithParamInterface<Jump> { };

// NOTES has no line of its own: it, like an unknown name, falls through to Command27.
forms::CommandButton& button_of(frmMain& f, const std::string& section)
{
    if (section == "GENERAL") return f.Command6;
    if (section == "LOCATION") return f.Command10;
    if (section == "FACILITIES") return f.Command8;
    if (section == "FINANCIAL") return f.Command7;
    if (section == "COMPANY") return f.Command9;
    return f.Command27;
}

TEST_P(SectionJumpTest, ViewModeKeepsTheFocusOnTheButton)
{
    frmMain& f = started_window();
    forms::CommandButton& button = button_of(f, GetParam().section);
    button.user_click();
    EXPECT_EQ(f.Picture9.top(), -GetParam().offset);
    EXPECT_EQ(f.VScroll1.value(), GetParam().offset);
    EXPECT_EQ(f.active_control(), &button); // every field is locked in view mode
    expect_highlight(f, &button);
}

TEST_P(SectionJumpTest, AddModeFocusesTheFirstField)
{
    frmMain& f = started_window();
    edit_mode_state().gEditMode = "ADD";
    // SetEditMode reads the mode, so the mode must be set first. ADD is used because it also
    // unlocks Text1, GENERAL's first field.
    SetEditMode();
    forms::CommandButton& button = button_of(f, GetParam().section);
    button.user_click();
    EXPECT_EQ(f.active_control(), f.find(GetParam().firstField));
    EXPECT_EQ(f.Picture9.top(), -GetParam().offset);
    expect_highlight(f, &button);
}

// The name generator uses the section as suffix, so a single one can be filtered and section names
// must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Sections, SectionJumpTest,
    ::testing::Values(Jump { "GENERAL", 0, "Text1" }, Jump { "LOCATION", 3120, "Combo12" },
        Jump { "FACILITIES", 6960, "Text12" }, Jump { "FINANCIAL", 11879, "Text5" },
        Jump { "COMPANY", 15475, "Combo9" }, Jump { "NOTES", 16440, "Text48" }),
    [](const auto& info) { return std::string(info.param.section); });

TEST_F(SectionButtonsTest, EditingKeepsTheIdentifierLockedSoGeneralFocusesItsButton)
{
    frmMain& f = started_window();
    edit_mode_state().gEditMode = "EDIT";
    SetEditMode();
    // Text1 stays locked under EDIT, so GENERAL behaves as in view mode, while LOCATION's first
    // field is open and takes the focus.
    f.Command6.user_click();
    EXPECT_EQ(f.active_control(), &f.Command6);
    f.Command10.user_click();
    EXPECT_EQ(f.active_control(), &f.Combo12);
}

TEST_F(SectionButtonsTest, TallViewportGoesToTheEndOfTheScrollRange)
{
    frmMain& f = started_window();
    f.move(0, 0, 13875, 9315 + 15000); // viewport 20190 high, range 2390
    ASSERT_EQ(f.VScroll1.max(), 22580 - 20190 + 200);
    // The range is 22580 - 20190 + 200 = 2590, far short of the 16440 that NOTES asks for, so the
    // jump has to stop at the maximum.
    f.Command27.user_click();
    EXPECT_EQ(f.Picture9.top(), -f.VScroll1.max());
    EXPECT_EQ(f.VScroll1.value(), f.VScroll1.max());
    expect_highlight(f, &f.Command27);
}

TEST_F(SectionButtonsTest, JumpToWhereThePaneIsMovesOnlyTheHighlight)
{
    frmMain& f = started_window();
    f.Command10.user_click();
    int changes = 0;
    // The existing handler is wrapped, not replaced, so the pane would still follow the bar if a
    // change did fire.
    auto change = f.VScroll1.on_change;
    f.VScroll1.on_change = [&] { ++changes; change(); };
    f.Command10.user_click();
    EXPECT_EQ(changes, 0);
    expect_highlight(f, &f.Command10);
}

TEST_F(SectionButtonsTest, ScrollBarMovesTheContentAndDropsTheHighlight)
{
    frmMain& f = started_window();
    f.Command7.user_click();
    f.VScroll1.user_drag_thumb(500);
    EXPECT_EQ(f.Picture9.top(), -500);
    expect_highlight(f, nullptr);
    // The drag is ended before the step, which then adds to the dragged position: 500 + 1000 =
    // 1500.
    f.VScroll1.user_release_thumb();
    f.VScroll1.user_step(1000);
    EXPECT_EQ(f.Picture9.top(), -1500);
    EXPECT_EQ(f.VScroll1.value(), 1500);
}

// What the detail fields' GotFocus does.
void scroll_on_focus(std::initializer_list<forms::Control*> fields)
{
    // ScrollFieldIntoView takes no argument and finds the focused field itself, so one handler
    // serves all the fields.
    for (forms::Control* field : fields)
        field->on_got_focus = [] { ScrollFieldIntoView(); };
}

TEST_F(SectionButtonsTest, FocusAfterAJumpScrollsTheFieldIntoViewAndDropsTheHighlight)
{
    frmMain& f = started_window();
    scroll_on_focus({ &f.Text1, &f.Combo18 });
    f.Command27.user_click();
    expect_highlight(f, &f.Command27);

    f.Text1.set_focus();
    // The field is brought into view from far below; the pane stops at 600 and not at GENERAL's
    // own offset of 0, which is why the highlight must go.
    EXPECT_EQ(f.Picture9.top(), -600);
    EXPECT_EQ(f.VScroll1.value(), 600);
    expect_highlight(f, nullptr);

    f.Combo18.set_focus(); // the lowest field of the pane
    // The field's lower edge lies 21840 + 360 + 330 = 22530 twips down the content; after the
    // shift it must stand 90 above the viewport's lower edge.
    EXPECT_EQ(f.Picture9.top() + 21840 + 360 + 330, f.Picture4.height() - 90);
    EXPECT_EQ(f.VScroll1.value(), -f.Picture9.top());
    EXPECT_LE(f.VScroll1.value(), f.VScroll1.max());
}

}
}
