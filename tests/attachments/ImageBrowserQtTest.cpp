// The image browser's wall built with Qt, offscreen, over real photographs:
// their pictures are decoded on the pool of threads while the window answers.

#include "AttachmentsFixture.h"
#include "attachments/frmPicSearch.h"
#include "support/WindowPictureTest.h"

#include <QColor>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace attachments {
namespace {

constexpr int kPhotos = 60; // six a row at 1950 twips: the last rows lie below the viewport

class ImageBrowserQtTest : public testing::AttachmentsFixture {
protected:
    // kPhotos items, each with a photograph of a colour of its own; at
    // 640 x 480 each is too large to be decoded again in a moment.
    void photographs(QSize size = QSize(640, 480))
    {
        for (int k = 0; k < kPhotos; ++k) {
            QImage photo(size, QImage::Format_RGB32);
            photo.fill(colour(k));
            const std::string path = (root / ("photo-" + std::to_string(k) + ".jpg")).string();
            ASSERT_TRUE(photo.save(QString::fromStdString(path), "JPEG", 95));
            m_files.push_back(path);
            char id[16];
            std::snprintf(id, sizeof id, "P-%03d", k);
            insert({ { "e_ID", id }, { "e_Desc", "PUMP" }, { "e_Cat", "GENERAL" }, { "Image", path } });
        }
    }

    static QColor colour(int k) { return QColor::fromHsv(k * 360 / kPhotos, 200, 220); }

    static bool near(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24
            && std::abs(a.blue() - b.blue()) < 24;
    }

    QWidget* widget_of(const forms::Control& control)
    {
        return m_windows.driver().window_of(control.form())->view_of(control)->widget();
    }

    qtview::QtDriver& qt() { return m_windows.driver(); }

    std::vector<std::string> m_files;

private:
    keldor::testing::OffscreenWindows m_windows { KELDOR_PICTURE_PROGRAM_DIR };
};

// Every thumbnail, also those below the viewport, draws from the copy
// decoded while the wall was built: with the files gone afterwards, the
// whole wall still shows each photograph's colour in its square.
TEST_F(ImageBrowserQtTest, TheWholeWallIsDecodedWhileItBuilds)
{
    photographs();
    start_up();
    auto& w = forms::instance<frmPicSearch>();
    w.show(); // Activate builds the wall
    ASSERT_EQ(w.Label20.caption(), std::to_string(kPhotos));
    for (const std::string& file : m_files)
        std::filesystem::remove(file);
    const QImage wall = widget_of(w.picHolder)->grab().toImage();
    for (int n = 1; n <= kPhotos; ++n) {
        const QPoint centre = widget_of(w.Image1(n))->geometry().center();
        EXPECT_TRUE(near(wall.pixelColor(centre), colour(n - 1)))
            << "thumbnail " << n << " shows " << qPrintable(wall.pixelColor(centre).name());
    }
}

// Small pictures below the viewport keep no copy decoded ahead: drawn,
// they are decoded from their files at the thumbnail's size, each in its
// own square.
TEST_F(ImageBrowserQtTest, SmallPicturesBelowTheViewportAreDecodedAgainWhenDrawn)
{
    photographs(QSize(320, 240));
    start_up();
    auto& w = forms::instance<frmPicSearch>();
    w.show(); // Activate builds the wall
    ASSERT_EQ(w.Label20.caption(), std::to_string(kPhotos));
    ASSERT_FALSE(w.Image1(kPhotos).picture().decoded());
    const QImage wall = widget_of(w.picHolder)->grab().toImage();
    for (int n = 1; n <= kPhotos; ++n) {
        const QPoint centre = widget_of(w.Image1(n))->geometry().center();
        EXPECT_TRUE(near(wall.pixelColor(centre), colour(n - 1)))
            << "thumbnail " << n << " shows " << qPrintable(wall.pixelColor(centre).name());
    }
}

// Escape pressed as soon as the first thumbnail is on screen closes the
// browser before its next thumbnail is placed, long before the wall is whole.
TEST_F(ImageBrowserQtTest, EscapeWhileTheWallBuildsClosesTheBrowserAtItsNextThumbnail)
{
    photographs();
    start_up();
    int placed_at_escape = -1;
    int placed_last_seen = -1;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!forms::is_loaded<frmPicSearch>())
            return;
        auto& w = forms::instance<frmPicSearch>();
        placed_last_seen = w.Image1.count() - 1;
        if (placed_at_escape >= 0 || placed_last_seen < 1 || !widget_of(w.Image1(1))->isVisible())
            return;
        placed_at_escape = placed_last_seen;
        qtview::FormWindow* window = qt().window_of(w);
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
    });
    watcher.start();
    f.imgSearch.fire_click(); // shown modal: returns when the browser closes
    watcher.stop();
    EXPECT_FALSE(forms::is_loaded<frmPicSearch>());
    EXPECT_GE(placed_at_escape, 1);
    EXPECT_LT(placed_at_escape, kPhotos);
    EXPECT_LE(placed_last_seen, placed_at_escape + 1);
}

}
}
