// Renders the attachments window in view and edit mode, the name dialog, the
// image zoom window normal and stretched, and an image browser wall with Qt,
// offscreen, and saves the pictures for a person to look at.

#include "AttachmentsFixture.h"
#include "attachments/AttachmentEntry.h"
#include "attachments/Attachments.h"
#include "attachments/frmAttachName.h"
#include "attachments/frmBigLogo.h"
#include "attachments/frmPicSearch.h"
#include "attachments/ImageZoom.h"
#include "platform/vb/Strings.h"
#include "support/ReadableText.h"
#include "support/WindowPictureTest.h"
#include "qtview/Convert.h"
#include "qtview/TitleRoom.h"
#include "platform/forms/Screen.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <functional>

namespace attachments {
namespace {

class AttachmentsScreenshotTest : public testing::AttachmentsFixture {
protected:
    AttachmentsScreenshotTest()
    {
        const std::string main = std::string(KELDOR_MAIN_PICTURES) + "/";
        f.Picture1.set_picture(forms::load_picture(main + "main-logo.png"));
        f.picFade.set_picture(forms::load_picture(main + "main-band.png"));
    }

    // Shows the window unless it is shown already (showing it again would
    // activate it anew), saves its picture and answers how many colours it has.
    int shoot(forms::Form& form, const std::string& name)
    {
        if (!form.visible())
            form.show();
        return m_windows.save(form, name);
    }

    // A photo-like picture of the site: a gradient with a disc.
    std::string photo(const std::string& name, int hue)
    {
        QImage image(160, 120, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 160, 120);
        g.setColorAt(0, QColor::fromHsv(hue, 160, 230));
        g.setColorAt(1, QColor::fromHsv((hue + 60) % 360, 200, 120));
        p.fillRect(image.rect(), g);
        p.setBrush(Qt::white);
        p.drawEllipse(QPoint(80, 60), 30, 30);
        p.end();
        const std::string path = (root / (name + ".jpg")).string();
        image.save(QString::fromStdString(path));
        return path;
    }

    // A picture file of one colour.
    std::string plain(const std::string& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const std::string path = (root / (name + ".png")).string();
        image.save(QString::fromStdString(path));
        return path;
    }

    // Opens the zoom window on PICTURE and runs LOOK on its window once it
    // is shown; the window is closed again, so that the opening returns.
    void while_zoom_open(const forms::Picture& picture, const std::function<void(qtview::FormWindow&)>& look)
    {
        auto* poll = new QTimer();
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            qtview::FormWindow* window = driver().window_of(forms::instance<frmBigLogo>());
            if (!window || !window->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            keldor::testing::settle();
            look(*window);
            window->close();
        });
        poll->start();
        ShowImageZoom(picture);
    }

    // What a person sees of the zoom window opened on PICTURE: the area
    // under its menu bar, saved as NAME.png.
    QImage zoom_client(const forms::Picture& picture, const std::string& name)
    {
        QImage client;
        while_zoom_open(picture, [&](qtview::FormWindow& window) {
            client = window.client_area()->grab().toImage();
            client.save(QString::fromStdString(keldor::testing::picture_file(name)));
        });
        return client;
    }

    qtview::QtDriver& driver() { return m_windows.driver(); }

private:
    keldor::testing::OffscreenWindows m_windows { KELDOR_PICTURE_PROGRAM_DIR };
};

TEST_F(AttachmentsScreenshotTest, AttachmentsInViewAndEditModeAndTheNameDialog)
{
    insert({ { "e_ID", "PUMP-1" }, { "e_Desc", "MAIN PUMP" }, { "e_Cat", "GENERAL" } });
    const std::vector<std::pair<std::string, std::string>> files { { "WIRING DIAGRAM", "/DOCS/WIRING.PDF" },
        { "OPERATING MANUAL", "/DOCS/MANUAL.DOCX" }, { "SPARE PARTS", "/DOCS/PARTS.XLSX" },
        { "NAMEPLATE", "/PICS/PLATE.JPG" }, { "SERVICE TOOL", "/BIN/TOOL.EXE" }, { "READINGS", "/DATA/READ.TXT" },
        { "OLD LOG", "/DATA/LOG.MDB" }, { "ARCHIVE", "/DATA/OLD.ZIP" } };
    for (const auto& [name, path] : files)
        attach("PUMP-1", name, path, std::to_string(KindOfPath(path)));
    start_up();

    LoadAttachments();
    auto& view = forms::instance<frmAttach>();
    view.Picture1.set_picture(f.Picture1.picture());
    for (forms::CommandButton* b : { &view.Command3, &view.Command5, &view.Command26 })
        b->set_visible(false); // view mode, as the opener sets it
    EXPECT_EQ(view.TV1.count(), 8);
    EXPECT_GT(shoot(view, "attachments-view"), 10);
    view.unload();

    LoadAttachments();
    auto& edit = forms::instance<frmAttach>();
    edit.Picture1.set_picture(f.Picture1.picture());
    edit.TV1.set_selected_item(edit.TV1.roots().front());
    EXPECT_GT(shoot(edit, "attachments-edit"), 10);

    auto& name = forms::instance<frmAttachName>();
    name.Text2.set_text("PUMP CURVE", forms::FireEvents::Yes);
    EXPECT_GT(shoot(name, "attachments-name"), 5);
}

TEST_F(AttachmentsScreenshotTest, ZoomNormalAndStretched)
{
    auto& zoom = forms::instance<frmBigLogo>();
    zoom.Image1.set_picture(forms::load_picture(photo("zoom", 200)));
    zoom.move(0, 0, 5000, 4000);
    EXPECT_GT(shoot(zoom, "image-zoom-normal"), 10);
    zoom.menStretch.fire_click();
    EXPECT_GT(shoot(zoom, "image-zoom-stretched"), 10);
}

// The window is as high as the picture, its caption and 410 twips: the area
// under the menu bar holds the picture whole, with no band of the window's
// colour under it; a small picture sits at the top left of a window of the
// least size.
TEST_F(AttachmentsScreenshotTest, ZoomWindowFitsItsPictureAtBothScales)
{
    const QColor red(220, 0, 0);
    const QColor green(0, 64, 0); // the window's own colour
    const forms::Picture large = forms::load_picture(plain("zoom-large", { 400, 300 }, red));
    const forms::Picture small = forms::load_picture(plain("zoom-small", { 60, 40 }, red));
    for (int twips : { 15, 12 }) {
        forms::screen().override_twips_per_pixel(twips);
        const std::string scale = std::to_string(twips) + " twips a pixel";

        const QImage whole = zoom_client(large, "image-zoom-large-" + std::to_string(twips));
        EXPECT_EQ(whole.width(), 400) << scale;
        EXPECT_EQ(whole.height(), 300) << scale;
        EXPECT_EQ(keldor::testing::pixels_near(whole, whole.rect(), red, 0), 400 * 300) << scale;

        const QImage least = zoom_client(small, "image-zoom-small-" + std::to_string(twips));
        ASSERT_GT(least.width(), 60) << scale;
        ASSERT_GT(least.height(), 40) << scale;
        EXPECT_EQ(least.pixelColor(0, 0), red) << scale;
        EXPECT_EQ(least.pixelColor(59, 39), red) << scale;
        EXPECT_EQ(least.pixelColor(60, 39), green) << scale;
        EXPECT_EQ(least.pixelColor(59, 40), green) << scale;
        EXPECT_EQ(keldor::testing::pixels_near(least, least.rect(), red, 0), 60 * 40) << scale;
    }
    forms::screen().clear_override();
}

// A window manager cuts a title that does not fit beside its buttons
// ("Imag…oom"): the zoom window of a small picture is widened to its
// title's room, and cannot be dragged narrower; the window of a picture
// wide enough keeps the width the picture gives it.
TEST_F(AttachmentsScreenshotTest, ZoomWindowLeavesItsTitleRoom)
{
    const forms::Picture small = forms::load_picture(plain("zoom-title-small", { 60, 40 }, Qt::red));
    const forms::Picture wide = forms::load_picture(plain("zoom-title-wide", { 600, 40 }, Qt::red));
    const int room = qtview::width_for_title(QStringLiteral("Image Zoom"));
    for (int twips : { 15, 12 }) {
        forms::screen().override_twips_per_pixel(twips);
        SCOPED_TRACE(std::to_string(twips) + " twips a pixel");
        while_zoom_open(small, [&](qtview::FormWindow& window) {
            EXPECT_GE(window.width(), room);
            EXPECT_GE(window.minimumWidth(), room);
        });
        while_zoom_open(wide, [&](qtview::FormWindow& window) {
            EXPECT_EQ(window.client_area()->width(), qtview::to_px_x(forms::instance<frmBigLogo>().scale_width()));
        });
    }
    forms::screen().clear_override();
}

TEST_F(AttachmentsScreenshotTest, BrowserWallOf21WithAPlaceholder)
{
    for (int k = 1; k <= 21; ++k) {
        const std::string id = "P-" + std::to_string(100 + k);
        const std::string image = k == 7 ? "/NOWHERE/MISSING.JPG" : vb::UCase(photo(id, k * 17 % 360));
        insert({ { "e_ID", id }, { "e_Desc", "PUMP " + std::to_string(k) }, { "e_Cat", "GENERAL" },
            { "Image", image } });
    }
    start_up();
    auto& w = forms::instance<frmPicSearch>();
    w.Picture3.set_picture(f.Picture1.picture());
    w.picFade.set_picture(f.picFade.picture());
    w.show(); // Activate builds the wall
    EXPECT_EQ(w.Label20.caption(), "21");
    w.Image1(7).fire_click();
    EXPECT_GT(shoot(w, "image-browser"), 10);
}

TEST_F(AttachmentsScreenshotTest, NameDialogShowsItsWholePromptAtBothScales)
{
    for (int twips : { 15, 12 }) {
        forms::screen().override_twips_per_pixel(twips);
        auto& name = forms::instance<frmAttachName>();
        EXPECT_GT(shoot(name, "attachments-name-" + std::to_string(twips)), 5);
        EXPECT_TRUE(keldor::testing::shows_whole(driver(), name.Label4)) << twips << " twips a pixel";
        name.unload();
    }
    forms::screen().clear_override();
}

}
}
