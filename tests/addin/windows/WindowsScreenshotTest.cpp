// Renders the wait window, the data-zoom window and the About box with Qt,
// offscreen, and saves the pictures for a person to look at.

#include "addin/ProductInfo.h"
#include "addin/windows/AboutBox.h"
#include "addin/windows/frmAbout.h"
#include "services/windows/frmDataZoom.h"
#include "addin/windows/frmWait.h"
#include "platform/forms/Form.h"
#include "qtview/ControlView.h"

#include <gtest/gtest.h>

#include "support/WindowPictureTest.h"

#include <QLabel>
#include <QTextLayout>
#include <QtMath>

#include <string>

namespace addin {

using namespace services;
namespace {

class WindowsScreenshotTest : public keldor::testing::WindowPictureTest {
protected:
    WindowsScreenshotTest()
        : WindowPictureTest(KELDOR_PICTURE_PROGRAM_DIR)
    {
        apply_version_info();
    }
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
    EXPECT_GT(show_and_save(about, "about-box"), 10);

    // The web link starts after "visit us at", the end of the note's last
    // line as Qt lays the note out, so the two never overlap.
    auto* window = driver().window_of(about);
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
