// Renders the wait window, the data-zoom window and the About box with Qt,
// offscreen, and saves the pictures for a person to look at.

#include "services/SharedState.h"
#include "addin/ProductInfo.h"
#include "addin/windows/AboutBox.h"
#include "addin/windows/frmAbout.h"
#include "services/windows/frmDataZoom.h"
#include "addin/windows/frmWait.h"
#include "platform/forms/Form.h"
#include "platform/forms/Windows.h"
#include "platform/vb/PathResolver.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"

#include <gtest/gtest.h>

#include "support/WindowPictures.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTextLayout>
#include <QtMath>
#include <QSet>
#include <QTest>

#include <memory>
#include <string>

namespace addin {

using namespace services;
namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "addin_windows_screenshots";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

class WindowsScreenshotTest : public ::testing::Test {
protected:
    WindowsScreenshotTest()
    {
        application();
        m_appPath = vb::app_path();
        vb::set_app_path(KELDOR_PICTURE_PROGRAM_DIR);
        reset_state();
        apply_version_info();
        m_driver = std::make_unique<qtview::QtDriver>();
    }
    ~WindowsScreenshotTest() override
    {
        m_driver->drop_all_windows();
        forms::reset_windows();
        m_driver.reset();
        vb::set_app_path(m_appPath);
        reset_state();
    }

    // Shows the window, saves its picture and answers how many colours it has.
    int shoot(forms::Form& form, const std::string& name)
    {
        form.show();
        const std::string file = std::string(KELDOR_SCREENSHOT_DIR) + "/" + name + ".png";
        return save_window_picture(*m_driver, form, file);
    }

    std::unique_ptr<qtview::QtDriver> m_driver;
    std::string m_appPath;
};

TEST_F(WindowsScreenshotTest, WaitZoomAndAbout)
{
    EXPECT_GT(shoot(forms::instance<frmWait>(), "wait-window"), 10) << "the window looks blank";

    auto& zoom = forms::instance<frmDataZoom>();
    zoom.Text1.set_text("P-100: CIRCULATION PUMP, CHILLED WATER\r\nRoom B-12, north wall", forms::FireEvents::Yes);
    EXPECT_GT(shoot(zoom, "data-zoom"), 10);
    EXPECT_EQ(zoom.Label2.caption(), "61 characters.");

    state().account.gUserName = "Pat Admin";
    state().account.gUserAccount = "A-1";
    state().account.gUserTitle = "Plant engineer";
    state().account.gAccessLevel = "2";
    auto& about = forms::instance<frmAbout>();
    EXPECT_GT(shoot(about, "about-box"), 10);

    // The web link starts after "visit us at", the end of the note's last
    // line as Qt lays the note out, so the two never overlap.
    auto* window = m_driver->window_of(about);
    ASSERT_NE(window, nullptr);
    auto* note = qobject_cast<QLabel*>(window->view_of(about.Label6)->widget());
    QWidget* link = window->view_of(about.Label15)->widget();
    ASSERT_NE(note, nullptr);
    QTextLayout layout(note->text(), note->font());
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    qreal last_line_end = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(note->contentsRect().width());
        last_line_end = line.naturalTextWidth();
    }
    layout.endLayout();
    const int note_end = note->mapTo(window, QPoint(note->contentsRect().left() + qCeil(last_line_end), 0)).x();
    EXPECT_LT(note_end, link->mapTo(window, QPoint(0, 0)).x()) << "the link overlaps the note's last words";
}

}
}
