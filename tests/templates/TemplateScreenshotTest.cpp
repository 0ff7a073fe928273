// Renders the template window read-only, in view and in edit mode, and its
// copy window, with Qt, offscreen, at 15 and at 12 twips per pixel, and saves
// the pictures for a person to look at.

#include "templates/ConnectTemplates.h"
#include "templates/TemplateWindow.h"
#include "templates/frmTempClip.h"
#include "templates/frmTemplate.h"

#include "mainwindow/layout/frmMain.h"
#include "services/SharedState.h"
#include "services/windows/WindowDesign.h"
#include "platform/forms/Windows.h"
#include "qtview/FormWindow.h"

#include <gtest/gtest.h>

#include "support/TemporarySite.h"
#include "support/WindowPictureTest.h"

#include <QTest>

#include <string>

namespace templates {
namespace {

// In a program folder of its own, with the main window's pictures and the
// templates'.
class TemplateScreenshotTest : private test_support::TemporarySite, public keldor::testing::ScaledWindowPictureTest {
protected:
    TemplateScreenshotTest()
        : TemporarySite("keldor-template-shots")
        , ScaledWindowPictureTest(root().string())
    {
        keldor::testing::copy_pictures({ KELDOR_MAIN_PICTURES, KELDOR_TEMPLATE_PICTURES }, root());
        services::state().account.gAccessLevel = "2";
        services::state().settings.gSettingsLoaded = true;
        ConnectTemplates();
    }

    QImage shoot(forms::Form& w, const std::string& name) { return grab(w, scaled(name)); }

    // The window as its loader leaves it, without a database.
    static frmTemplate& filled_window()
    {
        frmTemplate& w = forms::instance<frmTemplate>();
        const char* titles[] = { "VOLTAGE", "PHASE", "FREQUENCY", "MOTOR SIZE", "", "COLOUR" };
        const char* values[] = { "230", "3", "50 HZ", "7.5 KW", "ORPHAN", "RAL 5010" };
        for (int row = 1; row <= 6; ++row) {
            w.TitleBox(row).set_text(titles[row - 1], forms::FireEvents::No);
            w.ValueBox(row).set_text(values[row - 1], forms::FireEvents::No);
        }
        w.Picture1.set_picture(mainwindow::main_window().Picture1.picture());
        return w;
    }
};

TEST_P(TemplateScreenshotTest, ReadOnlyViewEditAndCopy)
{
    mainwindow::main_window(); // the windows borrow its band and logo
    frmTemplate& w = filled_window();
    for (auto* b : { &w.Command1, &w.Command2, &w.Command3, &w.Command4, &w.Command5 })
        b->set_visible(false);
    w.Command31.set_left(w.Command4.left());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(driver().window_of(w)));
    const QImage readOnly = shoot(w, "template-readonly");
    EXPECT_GT(keldor::testing::distinct_colours(readOnly, 3), 20) << "the window looks blank";
    w.unload();

    frmTemplate& v = filled_window();
    SetTemplateViewMode();
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(driver().window_of(v)));
    const QImage view = shoot(v, "template-view");
    EXPECT_NE(view, readOnly);

    BeginTemplateEdit();
    const QImage edit = shoot(v, "template-edit");
    EXPECT_NE(edit, view);

    SetTemplateViewMode();
    auto& c = forms::instance<frmTempClip>();
    c.Picture1.set_picture(v.Picture1.picture());
    for (int row = 1; row <= kTemplateRows; ++row) {
        c.FieldBox(row).set_caption(v.TitleBox(row).text());
        if (v.TitleBox(row).text().empty()) {
            c.FieldBox(row).set_value(0, forms::FireEvents::No);
            c.FieldBox(row).set_enabled(false);
        }
    }
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(driver().window_of(c)));
    const QImage copy = shoot(c, "tempclip");
    EXPECT_GT(keldor::testing::distinct_colours(copy, 3), 20) << "the window looks blank";
}

INSTANTIATE_TEST_SUITE_P(Screens, TemplateScreenshotTest, ::testing::Values(15, 12));

}
}
