/*
 * Checks the main window as it is built, before any layout, rights or mode step has run. The tests
 * walk over all its controls and compare tags, visibility, enabling and locking with fixed lists,
 * so a control added or changed in the design must be entered here too.
 */
#include "mainwindow/layout/frmMain.h"

#include "platform/forms/ScriptedDriver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace mainwindow {
namespace {

using forms::Control;
using forms::ControlKind;

class MainWindowDesignTest : public ::testing::Test {
protected:
    // Declared before f because members are initialised in this order: the scripted driver must be
    // in place when main_window() is called.
    forms::ScopedScriptedDriver driver;
    frmMain& f = main_window();
};

// Only text boxes, combo boxes and buttons need a section tag; labels, pictures and other kinds
// are passed over.
bool takes_part_in_section(const Control& control)
{
    switch (control.kind()) {
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
    case ControlKind::CommandButton:
        return true;
    default:
        return false;
    }
}

// Scrolling a focused field into view finds its section by the Tag alone, so
// every field and button of a panel must carry that panel's number.
TEST_F(MainWindowDesignTest, EveryDetailFieldCarriesItsSectionNumber)
{
    auto panels = f.sectionPanels();
    int fields = 0;
    for (Control* control : f.controls()) {
        for (std::size_t k = 0; k < panels.size(); ++k) {
            if (control->container() != panels[k] || !takes_part_in_section(*control))
                continue;
            ++fields;
            // Panels are indexed from 0 and tags count from 1, so a field in panels[3] must carry
            // "4".
            EXPECT_EQ(control->tag(), std::to_string(k + 1)) << control->name();
        }
    }
    // The count keeps the loop from passing on too few matches, for instance when fields sit in
    // another container.
    EXPECT_EQ(fields, 66);
    for (const char* twin : { "Text20", "Text22", "Text23", "Text24" })
        EXPECT_EQ(f.find(twin)->tag(), "4") << twin;
}

TEST_F(MainWindowDesignTest, DesignStatesOtherPartsStartFrom)
{
    std::set<std::string> hidden = { "Picture39", "TV1", "Label29", "Label42", "Label43", "picFade", "Image1", "Image2",
        "Command45", "Command50", "Text20", "Text22", "Text23", "Text24", "menPopup" };
    std::set<std::string> disabled = { "Command54", "Command26", "Command25", "Timer1", "Command23", "Command24",
        "Command34", "Command35", "Command36", "Command37", "Command38", "Command15", "Command16", "Command17",
        "Command18", "Command28", "Command11", "Command13", "Command41", "Command29", "Command30", "Command33",
        "Command32", "Command40", "Command42" };
    for (Control* control : f.controls()) {
        EXPECT_EQ(control->visible(), !hidden.count(control->name())) << control->name();
        EXPECT_EQ(control->enabled(), !disabled.count(control->name())) << control->name();
        if (auto* text = dynamic_cast<TextBox*>(control)) {
            EXPECT_TRUE(text->locked()) << control->name();
        }
        // An empty tag marks a combo box outside the detail sections, and such a list is not
        // required to be locked.
        if (auto* list = dynamic_cast<ComboBox*>(control); list && list->tag() != "") {
            EXPECT_TRUE(list->locked()) << control->name();
        }
    }
    EXPECT_EQ(f.cancel_button(), &f.Command25);
    EXPECT_TRUE(f.key_preview());
}

}
}
