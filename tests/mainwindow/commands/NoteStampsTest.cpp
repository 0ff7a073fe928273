/*
 * Drives the Alt+digit note stamps through the real key path: each test puts text in Text21 or
 * Text48, sends a key, and compares the box's text with the stamp it expects. The fixture pins the
 * clock and the account values, since the stamps are built from both. Tests that need an open box
 * go through open(), which enters edit mode first; a box left locked must refuse the stamp. Two
 * busy flags, one for each box, are read during and after typing, because a flag left set would
 * block later stamps.
 */
#include "KeysFixture.h"

#include "mainwindow/commands/NoteStamps.h"

#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "support/RealRegion.h"

#include <string>

namespace mainwindow {
namespace {

using forms::FireEvents;

constexpr int kAlt = forms::vbAltMask;

// Today 5 March 2024, 14:07:09; the host writes dates month first.
class NoteStampsTest : public testing::KeysFixture {
protected:
    NoteStampsTest()
    {
        // The hour is past noon on purpose: 14:07:09 has to come out as 02:07:09 pm, which a
        // morning time could not show.
        vb::set_clock([] { return vb::DateSerial(2024, 3, 5) + vb::TimeSerial(14, 7, 9); });
        auto& account = services::state().account;
        account.gUserName = "Pat Admin";
        account.gUserAccount = "PADMIN";
        account.gUserEMail = "pat@example.com";
        account.gUserTitle = "Engineer";
        services::state().flags.gDateFormat = "MM/dd/yyyy";
    }
    // An empty clock takes the fixed one away again, so the pinned date does not leak into tests
    // that run later in the same process.
    ~NoteStampsTest() override { vb::set_clock({}); }

    // The box open for typing, holding `text` with the caret at its end.
    void open(forms::TextBox& box, const std::string& text)
    {
        // Edit mode is entered just once, so a test may call open() again for another box or stamp
        // without starting a second edit.
        if (edit_mode_state().gEditMode.empty())
            edit_mode("EDIT");
        // The text goes in silently, so a test's on_change sees the stamp and not this
        // preparation. The caret is placed last, after the text and focus changes that could move
        // it; its position is a byte count, which equals the character count for the plain ASCII
        // texts passed here.
        box.set_text(text, FireEvents::No);
        box.set_focus();
        box.set_sel_start(static_cast<int>(text.size()));
    }
};

TEST_F(NoteStampsTest, AltWithADigitOneToSixTypesItsStampAtTheCaret)
{
    const std::pair<int, std::string> stamps[] = {
        { '1', "--Pat Admin, 03/05/2024 02:07:09 pm" },
        { '2', "--Pat Admin" },
        { '3', "--03/05/2024 02:07:09 pm" },
        { '4', "--PADMIN" },
        { '5', "--pat@example.com" },
        { '6', "--Engineer" },
    };
    for (forms::TextBox* box : { &f.Text21, &f.Text48 })
        for (const auto& [key, stamp] : stamps) {
            // Reopening resets the text on each round, so stamps do not pile up and each
            // expectation starts from "Checked. ".
            open(*box, "Checked. ");
            f.press_key(key, kAlt);
            EXPECT_EQ(box->text(), "Checked. " + stamp) << box->name() << " Alt+" << char(key);
            // The caret must end behind the stamp, so that further typing or a second stamp
            // continues after it.
            EXPECT_EQ(box->sel_start(), static_cast<int>(("Checked. " + stamp).size()));
        }
    EXPECT_EQ(note_stamp_state().MovingStampBusy, 0);
    EXPECT_EQ(note_stamp_state().NotesStampBusy, 0);
}

TEST_F(NoteStampsTest, TheStampReplacesTheSelection)
{
    open(f.Text48, "hello world");
    // Position 6 and length 5 select "world"; the "hello " before it, blank included, must
    // survive.
    f.Text48.set_sel_start(6);
    f.Text48.set_sel_length(5);
    f.press_key('2', kAlt);
    EXPECT_EQ(f.Text48.text(), "hello --Pat Admin");
}

TEST_F(NoteStampsTest, TheDateFollowsTheHostsPicture)
{
    // Day and month differ (5 and 3), so swapping them is visible: 03/05/2024 becomes 05/03/2024.
    services::state().flags.gDateFormat = "dd/MM/yyyy";
    open(f.Text21, "");
    f.press_key('3', kAlt);
    EXPECT_EQ(f.Text21.text(), "--05/03/2024 02:07:09 pm");
}

// Where the region writes a text after each number of a date (年, 月, 日),
// the stamp's date holds those characters whole: no key filter can see a
// character the keyboard's code page lacks, so none is turned into "?".
// The filter still drops what it refuses.
TEST_F(NoteStampsTest, TheStampsDateKeepsTheRegionsCharactersWhole)
{
    keldor::testing::RealRegion region("ja_JP.UTF-8");
    // Without the Japanese region the expected characters cannot appear, so the test stops here
    // with the reason instead of failing on the text.
    ASSERT_TRUE(region.entered()) << region.why();
    services::state().flags.gDateFormat = "YYYY/MM/DD";
    open(f.Text21, "");
    f.press_key('3', kAlt);
    EXPECT_EQ(f.Text21.text(), "--2024年03月05日 02:07:09 pm");
    // One value tests both rules: the bar is refused and dropped, while the character after it
    // arrives intact, giving "Pat年".
    services::state().account.gUserName = "Pat|年";
    open(f.Text48, "");
    f.press_key('2', kAlt);
    EXPECT_EQ(f.Text48.text(), "--Pat年");
}

TEST_F(NoteStampsTest, ALockedBoxTakesNoStampAndOpensNothing)
{
    // The text is set without open(), so edit mode is not entered and the box stays locked.
    f.Text48.set_text("as saved", FireEvents::No);
    f.Text48.set_focus();
    for (int key = '1'; key <= '6'; ++key)
        f.press_key(key, kAlt);
    EXPECT_EQ(f.Text48.text(), "as saved");
    EXPECT_EQ(bar_codes(), 0);
}

TEST_F(NoteStampsTest, OtherCombinationsAreNoStampAndReachTheDispatcher)
{
    open(f.Text48, "x");
    // Shift or Ctrl added to Alt, digits outside 1 to 6, and the keypad's own key code must each
    // fall through; the keypad 2 arrives as 98, not as the '2' of the top row, which is 50.
    const std::pair<int, int> keys[] = { { '2', kAlt + forms::vbShiftMask }, { '2', kAlt + forms::vbCtrlMask },
        { '7', kAlt }, { '0', kAlt }, { 98, kAlt } /* keypad 2 */ };
    for (auto [key, shift] : keys) {
        int k = key;
        int s = shift;
        f.Text48.on_key_down(k, s);
    }
    EXPECT_EQ(f.Text48.text(), "x");
    edit_mode_state().gEditMode = ""; // F12 opens nothing while editing
    expect_bar_code();
    f.press_key(forms::vbKeyF12, kAlt);
    EXPECT_EQ(bar_codes(), 1);
}

TEST_F(NoteStampsTest, AccountValuesArriveAsThemselvesButTheBar)
{
    auto& account = services::state().account;
    account.gUserEMail = "";
    account.gUserName = "A|B +^%~(){}";
    account.gUserTitle = "Q\xc3\xa9 | lead"; // "Qé | lead"
    open(f.Text48, "");
    // The three stamps run on without a gap. The empty address leaves a bare "--", the name loses
    // its bar but keeps the characters that have a meaning in SendKeys texts, and the title keeps
    // both blanks around its lost bar.
    f.press_key('5', kAlt);
    f.press_key('2', kAlt);
    f.press_key('6', kAlt);
    EXPECT_EQ(f.Text48.text(), "----AB +^%~(){}--Q\xc3\xa9  lead");
    EXPECT_EQ(bar_codes(), 0);
    EXPECT_EQ(f.active_control(), &f.Text48);
}

TEST_F(NoteStampsTest, EachBoxHasItsOwnBusyFlagAndNoKeyIsDispatchedMeanwhile)
{
    open(f.Text48, "");
    // 9 is a value the test expects of neither flag, so a handler that never ran would fail the
    // checks below.
    std::uint8_t moving = 9;
    std::uint8_t notes = 9;
    // The change event fires while the stamp is being typed, which is the moment when the flag can
    // be seen set. The keys sent from inside it imitate a user typing ahead.
    f.Text48.on_change = [&] {
        moving = note_stamp_state().MovingStampBusy;
        notes = note_stamp_state().NotesStampBusy;
        int key = forms::vbKeyF12; // no dialog opens: the key never reaches the dispatcher
        int shift = 0;
        f.Text48.on_key_down(key, shift);
        key = '3';
        shift = kAlt;
        f.Text48.on_key_down(key, shift); // nor starts a second stamp
    };
    f.press_key('4', kAlt);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(moving, 0);
    EXPECT_EQ(f.Text48.text(), "--PADMIN");
    EXPECT_EQ(note_stamp_state().NotesStampBusy, 0);
}

TEST_F(NoteStampsTest, TheFlagClearsWhenTheStampFails)
{
    open(f.Text21, "");
    // The error is raised after the text has changed, so the first stamp stays in the box although
    // its typing failed.
    f.Text21.on_change = [] { vb::raise(5, "Invalid procedure call or argument"); };
    f.press_key('2', kAlt);
    EXPECT_EQ(note_stamp_state().MovingStampBusy, 0);
    // With the failing handler gone, the second stamp shows that the box is usable again; a flag
    // stuck at 1 would have swallowed this key.
    f.Text21.on_change = nullptr;
    f.press_key('4', kAlt);
    EXPECT_EQ(f.Text21.text(), "--Pat Admin--PADMIN");
}

}
}
