/*
 * Checks which commands an account may use, at two levels. DecideCommandRights is tested as a pure
 * decision from inputs to a set of flags; the same table then drives the window, where
 * ApplyAccountRights must turn those flags into enabled and visible controls. The window tests
 * also pass through edit mode and back, because SetViewMode has to restore the rights and not
 * simply enable everything. The last test covers showing and hiding the financial fields by
 * themselves.
 */
#include "mainwindow/layout/Rights.h"

#include "mainwindow/layout/DetailModes.h"
#include "mainwindow/layout/EditModeState.h"

#include "MainWindowFixture.h"

#include "platform/forms/Windows.h"

#include <map>
#include <string>

namespace mainwindow {
namespace {

using testing::MainWindowFixture;

// Gives the cases a starting point from which a single switch can be turned off, so that a changed
// result can be traced to that switch.
services::AdminOptions all_switches_on()
{
    services::AdminOptions o;
    o.ShowFin = o.RunRep = o.Links = o.ShowUPD = o.PrintOK = o.RegDel = o.RegAdd = o.RegEdit = o.RegTemp = true;
    return o;
}

// The order of the three flags matters when reading the table: disabled, allowed for regular
// accounts, allowed for read-only accounts. So mail(false, true, false) lets a regular account
// send and a read-only one not.
services::MailOptions mail(bool disabled, bool regular, bool readOnly)
{
    services::MailOptions m;
    m.gMailDisabled = disabled;
    m.gMailAllowRegular = regular;
    m.gMailAllowReadOnly = readOnly;
    return m;
}

// The name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits or underscores.
struct RightsCase {
    const char* name;
    RightsInputs in;
    CommandRights expected;
};

// depreciation, help, reports, links, stamp, print, mail, delete, add/copy, bulk copy, edit/rename, admin menu
constexpr CommandRights kEverything { true, true, true, true, true, true, true, true, true, true, true, true };
// The five rights that change items, and the administrator's menu, stay false for this level even
// when every switch is on.
constexpr CommandRights kReadOnlyWithSwitchesOn { true, true, true, true, true, true, true, false, false, false,
    false, false };

// The inputs are level, settings loaded, switches, mail options and inventory path. An
// administrator ignores the switches, but disabled mail and a blank path still count: "   " takes
// away the bulk copy alone. For a regular account each switch opens its own command, while help
// and print stay open without one. RegularMayAddWithoutInventory shows two conditions meeting:
// RegAdd opens add and copy, yet the bulk copy stays closed because the path is empty. A read-only
// account needs PrintOK to print.
const RightsCase kCases[] = {
    { "AdministratorWhateverTheSwitches", { "2", true, {}, mail(false, false, false), "/data/inventory" },
        kEverything },
    { "AdministratorWithMailDisabled", { "2", true, {}, mail(true, true, true), "/data/inventory" },
        { true, true, true, true, true, true, false, true, true, true, true, true } },
    { "AdministratorWithoutInventory", { "2", true, {}, mail(false, true, true), "   " },
        { true, true, true, true, true, true, true, true, true, false, true, true } },
    { "RegularWithEverySwitchOff", { "1", true, {}, mail(false, false, true), "/data/inventory" },
        { false, true, false, false, false, true, false, false, false, false, false, false } },
    { "RegularMayEditButNotAdd",
        { "1", true, [] { auto o = all_switches_on(); o.RegAdd = false; return o; }(), mail(false, true, false), "" },
        { true, true, true, true, true, true, true, true, false, false, true, false } },
    { "RegularMayAddWithoutInventory",
        { "1", true, [] { auto o = services::AdminOptions {}; o.RegAdd = true; return o; }(), mail(false, true, false), "" },
        { false, true, false, false, false, true, true, false, true, false, false, false } },
    { "RegularMayDelete",
        { "1", true, [] { auto o = services::AdminOptions {}; o.RegDel = true; return o; }(), mail(false, true, true), "" },
        { false, true, false, false, false, true, true, true, false, false, false, false } },
    { "ReadOnlyWithEverySwitchOn", { "0", true, all_switches_on(), mail(false, false, true), "/data/inventory" },
        kReadOnlyWithSwitchesOn },
    { "ReadOnlyWithoutPrintOrMail", { "0", true, {}, mail(false, true, false), "/data/inventory" },
        { false, true, false, false, false, false, false, false, false, false, false, false } },
    { "ReadOnlyMailDisabledWinsOverAllowed", { "0", true, all_switches_on(), mail(true, true, true), "" },
        { true, true, true, true, true, true, false, false, false, false, false, false } },
    // An unknown level gets the rights of a read-only account, never more.
    { "UnknownLevel", { "3", true, all_switches_on(), mail(false, false, true), "/data/inventory" },
        kReadOnlyWithSwitchesOn },
    { "LevelWithBlanks", { " 2", true, all_switches_on(), mail(false, false, true), "/data/inventory" },
        kReadOnlyWithSwitchesOn },
    { "EmptyLevel", { "", true, all_switches_on(), mail(false, false, true), "/data/inventory" },
        kReadOnlyWithSwitchesOn },
    // Settings that could not be read count as every switch off and e-mail
    // disabled, whatever was read before the load failed; the level stays, so
    // an administrator keeps the administration tools and the editing commands.
    { "AdministratorSettingsNotLoaded",
        { "2", false, all_switches_on(), mail(false, false, true), "/data/inventory" },
        { true, true, true, true, true, true, false, true, true, true, true, true } },
    { "RegularSettingsNotLoaded", { "1", false, all_switches_on(), mail(false, true, true), "/data/inventory" },
        { false, true, false, false, false, true, false, false, false, false, false, false } },
    { "ReadOnlySettingsNotLoaded", { "0", false, all_switches_on(), mail(false, true, true), "/data/inventory" },
        { false, true, false, false, false, false, false, false, false, false, false, false } },
};

// Needs no window or driver, since the decision depends on its inputs alone.
class RightsDecisionTest : public ::testing::TestWithParam<RightsCase> { };

TEST_P(RightsDecisionTest, DecidesTheGovernedCommands)
{
    EXPECT_EQ(DecideCommandRights(GetParam().in), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(RightsTest, RightsDecisionTest, ::testing::ValuesIn(kCases),
    [](const auto& info) { return std::string(info.param.name); });

class RightsTest : public MainWindowFixture {
protected:
    frmMain& f = main_window();

    // Spreads one case over the shared state that the window code reads. It changes no control;
    // the rights take effect only when ApplyAccountRights or SetViewMode runs afterwards.
    void set_account(const RightsInputs& in)
    {
        auto& s = services::state();
        s.account.gAccessLevel = in.accessLevel;
        s.settings.gSettingsLoaded = in.settingsLoaded;
        s.admin = in.admin;
        s.mail = in.mail;
        s.folders.gInventoryDataPath = in.inventoryDataPath;
    }

    struct State {
        bool enabled;
        bool visible;
        // EXPECT_EQ compares whole State values, which needs this operator.
        bool operator==(const State&) const = default;
    };
    std::map<std::string, State> window_state() const
    {
        std::map<std::string, State> all;
        // Whether a hidden control is enabled makes no difference to anyone
        // (edit mode disables the administrator's menu that rights hid).
        for (forms::Control* c : f.controls())
            all[c->name()] = { c->visible() && c->enabled(), c->visible() };
        return all;
    }

    // Maps each right to its controls. Several rights govern more than one: print has two buttons,
    // add/copy two, edit/rename two, and the update stamp three labels. A control added to a right
    // belongs here as well.
    void expect_window_follows(const CommandRights& r)
    {
        EXPECT_EQ(f.Command64.enabled(), r.depreciation);
        EXPECT_EQ(f.Command43.enabled(), r.help);
        EXPECT_EQ(f.Command44.enabled(), r.reports);
        EXPECT_EQ(f.Command22.enabled(), r.links);
        for (forms::Control* stamp : { &f.Label42, &f.Label43, &f.Label29 })
            EXPECT_EQ(stamp->visible(), r.lastUpdateShown) << stamp->name();
        EXPECT_EQ(f.Command20.enabled(), r.print);
        EXPECT_EQ(f.Command52.enabled(), r.print);
        EXPECT_EQ(f.cmdMail.enabled(), r.mail);
        EXPECT_EQ(f.Command3.enabled(), r.deleteItems);
        EXPECT_EQ(f.Command5.enabled(), r.addCopy);
        EXPECT_EQ(f.Command1.enabled(), r.addCopy);
        EXPECT_EQ(f.menBCA.enabled(), r.bulkCopyInventory);
        EXPECT_EQ(f.Command4.enabled(), r.editRename);
        EXPECT_EQ(f.Command59.enabled(), r.editRename);
        // The administrator's menu button is hidden when the right is missing, so visibility is
        // compared here where the other commands compare enabling.
        EXPECT_EQ(f.Command21.visible(), r.adminMenu);
    }
};

class RightsViewModeTest : public RightsTest, public ::testing::WithParamInterface<RightsCase> { };

// Edit mode closes every governed command; the return to view mode applies the
// rights again and gives back exactly the state the rights step gave before.
TEST_P(RightsViewModeTest, EditThenViewComesBackToTheSameRights)
{
    set_account(GetParam().in);
    ApplyAccountRights();
    expect_window_follows(GetParam().expected);
    // Taken after the rights are applied and before edit mode, so it holds the state that the
    // return must reproduce, including controls that no right governs.
    auto before = window_state();

    // The mode text is changed before each call, so SetEditMode and SetViewMode both run with the
    // new mode already in place.
    edit_mode_state().gEditMode = "EDIT";
    SetEditMode();
    edit_mode_state().gEditMode = "";
    SetViewMode();

    expect_window_follows(GetParam().expected);
    auto after = window_state();
    // Going through all controls catches one that edit mode changed and view mode forgot, which
    // expect_window_follows would miss for a control it does not name.
    for (auto& [name, state] : before)
        EXPECT_EQ(after[name], state) << name;
}

INSTANTIATE_TEST_SUITE_P(RightsTest, RightsViewModeTest, ::testing::ValuesIn(kCases),
    [](const auto& info) { return std::string(info.param.name); });

// The switches a failed load had read before it failed open nothing again
// on the return to view mode; the administrator's level still does.
TEST_F(RightsTest, FailedSettingsLoadStaysClosedAfterSaveOrAbort)
{
    // The order of the levels matters: both passes use the same window, so the regular account
    // starts with the editing commands the administrator's pass left open and the return to view
    // mode must close them.
    for (const char* level : { "2", "1" }) {
        SCOPED_TRACE(level);
        const bool administrator = std::string(level) == "2";
        // ApplyAccountRights is not called here, so the result must come from SetViewMode itself.
        // All switches are on and mail is allowed, which leaves the failed load as the only reason
        // for a closed command.
        set_account({ level, false, all_switches_on(), mail(false, true, true), "/data/inventory" });
        edit_mode_state().gEditMode = "EDIT";
        SetEditMode();
        edit_mode_state().gEditMode = "";
        SetViewMode();
        for (forms::Control* c : std::initializer_list<forms::Control*> { &f.Command5, &f.Command1, &f.Command4,
                 &f.Command59, &f.Command3, &f.menBCA })
            EXPECT_EQ(c->enabled(), administrator) << c->name();
        EXPECT_EQ(f.Command21.visible(), administrator);
        // Mail stays closed for both levels, because a failed load counts as mail disabled even
        // for an administrator.
        EXPECT_FALSE(f.cmdMail.enabled());
    }
}

TEST_F(RightsTest, FinancialFieldsHideAndShow)
{
    // The fields are hidden and shown, while the buttons beside them are only disabled and
    // enabled; hence two lists with different checks.
    const std::vector<forms::Control*> fields { &f.Combo10, &f.Combo11, &f.Combo19, &f.Combo8, &f.Text7, &f.Text8,
        &f.Text9, &f.Text10, &f.Text11 };
    const std::vector<forms::Control*> buttons { &f.Command13, &f.Command11, &f.Command32, &f.Command33,
        &f.Command30, &f.Command29, &f.Command28 };
    // Hidden beforehand, so the check after the call can tell that the function leaves this
    // panel's visibility alone.
    f.Picture27.set_visible(false);

    std::uint8_t hide = 0;
    ShowFinancialFields(hide);
    for (forms::Control* c : fields)
        EXPECT_FALSE(c->visible()) << c->name();
    for (forms::Control* c : buttons)
        EXPECT_FALSE(c->enabled()) << c->name();
    // Text5 is outside the financial fields and must stay visible, and Text20 starts hidden by
    // design.
    EXPECT_TRUE(f.Text5.visible());
    EXPECT_FALSE(f.Text20.visible());
    EXPECT_FALSE(f.Picture27.visible());
    // The argument is a named variable, so the test can also check that the call leaves the
    // caller's value unchanged.
    EXPECT_EQ(hide, 0);

    // A value other than 0 and 1 must not show the fields. They are still hidden from the call
    // before, so this passes whether 2 hides them or does nothing.
    std::uint8_t other = 2;
    ShowFinancialFields(other);
    for (forms::Control* c : fields)
        EXPECT_FALSE(c->visible()) << c->name();

    std::uint8_t show = 1;
    ShowFinancialFields(show);
    for (forms::Control* c : fields)
        EXPECT_TRUE(c->visible()) << c->name();
    for (forms::Control* c : buttons)
        EXPECT_TRUE(c->enabled()) << c->name();
    // Showing the financial fields must not bring up Text20, which is hidden in the design.
    EXPECT_FALSE(f.Text20.visible());
}

}
}
