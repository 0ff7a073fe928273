/*
 * Checks which controls of the main window are open, locked or blank after ClearDetails,
 * SetEditMode and SetViewMode. The fixture sorts the controls into groups that switch together,
 * and each test runs one mode change and walks the groups. A further group must not change at all,
 * so its state is recorded before the call and compared after it. SetEditMode depends on the
 * shared gEditMode, which tests therefore set beforehand. A control added to the detail pane
 * belongs in one of these groups, or no test here will notice it.
 */
#include "mainwindow/layout/DetailModes.h"

#include "mainwindow/layout/EditModeState.h"

#include "MainWindowFixture.h"

#include <map>
#include <string>
#include <vector>

namespace mainwindow {
namespace {

using testing::MainWindowFixture;

class DetailModesTest : public MainWindowFixture {
protected:
    DetailModesTest()
    {
        // The access level decides which commands reopen in view mode; "2" is the administrator,
        // who gets all those listed in closed_while_editing().
        services::state().account.gAccessLevel = "2";
        services::state().settings.gSettingsLoaded = true;
        edit_mode_state().gEditMode = "";
    }

    // This initialiser runs before the constructor body, so the window is fetched before the
    // access level and the mode are set there.
    frmMain& f = main_window();

    // Each name must belong to a text box of the window: a wrong name or another kind of control
    // gives a null pointer, which the tests use unchecked.
    std::vector<TextBox*> texts(std::initializer_list<const char*> names)
    {
        std::vector<TextBox*> result;
        for (const char* name : names)
            result.push_back(dynamic_cast<TextBox*>(f.find(name)));
        return result;
    }
    // Text1 is left out because its lock depends on the mode: open for ADD, locked for EDIT.
    std::vector<TextBox*> editable_texts()
    {
        return texts({ "Text2", "Text3", "Text4", "Text25", "Text26", "Text27", "Text29", "Text12", "Text13",
            "Text14", "Text6", "Text15", "Text16", "Text17", "Text18", "Text21", "Text5", "Text11", "Text48",
            "Text19" });
    }
    // The date boxes stay locked even while editing, as do the twins below, so both are tested
    // apart from the editable texts.
    std::vector<TextBox*> dates() { return texts({ "Text7", "Text8", "Text9", "Text10" }); }
    std::vector<TextBox*> twins() { return texts({ "Text20", "Text22", "Text23", "Text24" }); }
    // Covers Combo2 to Combo19, the lists of the item's fields. Combo1 and Combo20 to Combo22
    // behave the opposite way and stand in closed_while_editing().
    std::vector<ComboBox*> lists()
    {
        std::vector<ComboBox*> result;
        for (int n = 2; n <= 19; ++n)
            result.push_back(dynamic_cast<ComboBox*>(f.find("Combo" + std::to_string(n))));
        return result;
    }
    // These are enabled only while editing. Command39 is missing on purpose: it stays enabled in
    // both modes and is checked separately.
    std::vector<forms::Control*> field_buttons()
    {
        std::vector<forms::Control*> result;
        for (const char* name : { "Command23", "Command24", "Command34", "Command35", "Command36", "Command37",
                 "Command38", "Command15", "Command16", "Command17", "Command18", "Command28", "Command11",
                 "Command13", "Command41", "Command29", "Command30", "Command33", "Command32", "Command42",
                 "Command40" })
            result.push_back(f.find(name));
        return result;
    }
    // The counterpart of field_buttons(): disabled while editing, enabled again in view mode.
    std::vector<forms::Control*> closed_while_editing()
    {
        return { &f.Combo1, &f.Combo20, &f.Combo21, &f.Combo22, &f.Command2, &f.Command20, &f.Command19,
            &f.Command21, &f.Command3, &f.Command1, &f.Command4, &f.Command59, &f.Command5, &f.Command47,
            &f.Command46, &f.Command31, &f.Command64, &f.Command22, &f.Command44, &f.Command43, &f.Command51,
            &f.Command52, &f.cmdMail };
    }
    // What none of the modes may touch.
    std::map<std::string, std::pair<bool, bool>> untouched()
    {
        // Keyed by name, so a failed comparison prints which control differs; the pair holds
        // enabled first, then visible.
        std::map<std::string, std::pair<bool, bool>> state;
        for (forms::Control* c : std::vector<forms::Control*> { &f.List1, &f.TV1, &f.Picture3, &f.Picture39,
                 &f.Check1, &f.Command6, &f.Command10, &f.Command8, &f.Command7, &f.Command9, &f.Command27,
                 &f.Command12, &f.Command14, &f.Command48, &f.Command49, &f.Command60, &f.Command61, &f.Command62,
                 &f.Command63, &f.Command53, &f.Command54, &f.Command55, &f.Command56, &f.Command57, &f.Command58,
                 &f.Label49, &f.menCheckOut, &f.vWO })
            state[c->name()] = { c->enabled(), c->visible() };
        return state;
    }
};

TEST_F(DetailModesTest, ClearBlanksEveryFieldAndKeepsTheMode)
{
    // Filling the text boxes first keeps one that was empty anyway from passing the check without
    // having been cleared.
    for (forms::Control* c : f.controls())
        if (auto* text = dynamic_cast<TextBox*>(c))
            text->set_text("X", forms::FireEvents::No);
    // The blank entry must be in the list, because clearing a list means choosing " " and not
    // emptying its text.
    for (ComboBox* list : lists()) {
        list->add_item(" ");
        list->add_item("PUMPS");
        list->set_text("PUMPS", forms::FireEvents::No);
    }
    // The category list holds the categories alone, without a blank entry.
    f.Combo2.clear();
    // With no blank entry to choose, Combo2 has to keep PUMPS; the loop above gave it one, hence
    // the clear before this.
    f.Combo2.add_item("GENERAL");
    f.Combo2.add_item("PUMPS");
    f.Combo2.set_text("PUMPS", forms::FireEvents::No);
    auto stateBefore = untouched();

    ClearDetails();

    for (auto group : { texts({ "Text1" }), editable_texts(), dates(), twins() })
        for (TextBox* text : group)
            EXPECT_EQ(text->text(), "") << text->name();
    for (ComboBox* list : lists()) {
        if (list != &f.Combo2) {
            EXPECT_EQ(list->text(), " ") << list->name();
        }
    }
    EXPECT_EQ(f.Combo2.text(), "PUMPS");
    // Clearing must not open anything: the fields stay locked and Command26 stays disabled, as
    // before the call.
    EXPECT_TRUE(f.Text1.locked());
    EXPECT_TRUE(f.Text2.locked());
    EXPECT_FALSE(f.Command26.enabled());
    EXPECT_EQ(untouched(), stateBefore);
}

// The parameter is the text put into gEditMode, so one set of checks covers adding, editing and
// the empty mode.
class DetailEditModeTest : public DetailModesTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(DetailEditModeTest, OpensTheFieldsAndClosesTheRest)
{
    edit_mode_state().gEditMode = GetParam();
    // Red stands for a status colour; starting from it shows that SetEditMode really turns the
    // list white.
    f.Combo3.set_back_color(forms::rgb(255, 0, 0));
    auto stateBefore = untouched();

    SetEditMode();

    // The identifier is locked for EDIT alone. The empty mode counts as not EDIT, so it leaves
    // Text1 open just as ADD does.
    EXPECT_EQ(f.Text1.locked(), std::string(GetParam()) == "EDIT");
    for (TextBox* text : editable_texts())
        EXPECT_FALSE(text->locked()) << text->name();
    for (TextBox* date : dates())
        EXPECT_TRUE(date->locked()) << date->name();
    for (TextBox* twin : twins())
        EXPECT_TRUE(twin->locked()) << twin->name();
    for (ComboBox* list : lists())
        EXPECT_FALSE(list->locked()) << list->name();
    for (forms::Control* button : field_buttons())
        EXPECT_TRUE(button->enabled()) << button->name();
    EXPECT_TRUE(f.Command39.enabled());
    for (forms::Control* c : closed_while_editing())
        EXPECT_FALSE(c->enabled()) << c->name();
    EXPECT_TRUE(f.Command26.enabled());
    EXPECT_TRUE(f.Command25.enabled());
    EXPECT_EQ(f.Combo3.back_color(), forms::kWhite);
    EXPECT_EQ(untouched(), stateBefore);
}

INSTANTIATE_TEST_SUITE_P(EditModes, DetailEditModeTest, ::testing::Values("ADD", "EDIT", ""));

TEST_F(DetailModesTest, ViewModeClosesTheFieldsAndReopensTheCommands)
{
    // Edit mode comes first so that view mode has something to undo; on a fresh window many of
    // these checks would hold without the call.
    edit_mode_state().gEditMode = "ADD";
    SetEditMode();
    edit_mode_state().gEditMode = "";
    // Recorded after SetEditMode, so the comparison at the end judges SetViewMode alone.
    auto stateBefore = untouched();

    SetViewMode();

    for (auto group : { texts({ "Text1" }), editable_texts(), dates(), twins() })
        for (TextBox* text : group)
            EXPECT_TRUE(text->locked()) << text->name();
    for (ComboBox* list : lists())
        EXPECT_TRUE(list->locked()) << list->name();
    for (forms::Control* button : field_buttons())
        EXPECT_FALSE(button->enabled()) << button->name();
    // Unlike the field buttons just checked, this one must survive the return to view mode.
    EXPECT_TRUE(f.Command39.enabled());
    // An administrator gets every closed command back.
    for (forms::Control* c : closed_while_editing())
        EXPECT_TRUE(c->enabled()) << c->name();
    EXPECT_FALSE(f.Command26.enabled());
    EXPECT_FALSE(f.Command25.enabled());
    // The status colour comes back only with the next load of the item.
    EXPECT_EQ(f.Combo3.back_color(), forms::kWhite);
    EXPECT_EQ(untouched(), stateBefore);
}

}
}
