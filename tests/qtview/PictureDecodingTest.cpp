#include "qtview/PictureDecoding.h"

#include "platform/forms/FreedMemory.h"
#include "qtview/Convert.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/ThreadPoolDecoding.h"
#include "support/ResidentMemory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace qtview::test {
namespace {

// A photo-sized picture, red on its left half and blue on its right, in
// the two formats a site's items carry most.
class PictureDecodingTest : public ::testing::Test {
protected:
    QString write(const char* name, const char* format)
    {
        QImage image(1600, 1200, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, 800, 1200), QColor(220, 20, 20));
        painter.fillRect(QRect(800, 0, 800, 1200), QColor(20, 20, 220));
        painter.end();
        const QString file = m_folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(file, format));
        return file;
    }

    static bool near(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24
            && std::abs(a.blue() - b.blue()) < 24;
    }

    // A picture of one colour, small on disk however large it is.
    QString write_plain(const char* name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(40, 140, 60));
        const QString file = m_folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(file, "PNG"));
        return file;
    }

    QTemporaryDir m_folder;
};

using keldor::testing::kOwnAllocator;
using keldor::testing::resident_kib;

TEST_F(PictureDecodingTest, AShownSizeDecodesThePictureAtThatSizeWithItsContentInPlace)
{
    for (const auto& [name, format] : { std::pair { "photo.jpg", "JPEG" }, std::pair { "photo.png", "PNG" } }) {
        const QImage thumbnail = decode_picture(write(name, format), QSize(160, 120));
        ASSERT_EQ(thumbnail.size(), QSize(160, 120)) << name;
        EXPECT_TRUE(near(thumbnail.pixelColor(20, 60), QColor(220, 20, 20))) << name;
        EXPECT_TRUE(near(thumbnail.pixelColor(140, 60), QColor(20, 20, 220))) << name;
        // A thumbnail holds a hundredth of the whole picture's pixels.
        EXPECT_LE(thumbnail.sizeInBytes(), 160 * 120 * 4) << name;
    }
}

// A picture stored with one bit a pixel (black and white, or two colours
// of a palette) or with a palette of 8 bits: its left half solid, its
// right half single dots of two colours in turn. A thumbnail blends the
// dots into their mean colour, at every side the image browser gives its
// thumbnails (300 to 4150 twips, at 15 and at 12 twips per pixel), instead
// of picking a coarse hatch out of them.
TEST_F(PictureDecodingTest, OneBitAndPalettePicturesAreBlendedAtEveryThumbnailSize)
{
    struct Stored {
        const char* name;
        QImage::Format format;
        QColor solid;
        QColor dots[2];
    };
    const Stored stored[] = { { "drawing.png", QImage::Format_Mono, Qt::black, { Qt::black, Qt::white } },
        { "two-colours.png", QImage::Format_Mono, QColor(255, 0, 0), { QColor(255, 0, 0), QColor(0, 0, 255) } },
        { "palette.png", QImage::Format_Indexed8, QColor(0, 128, 0), { QColor(255, 0, 0), QColor(0, 0, 255) } } };
    for (const Stored& s : stored) {
        QImage image(1200, 900, s.format);
        image.setColorCount(s.format == QImage::Format_Mono ? 2 : 3);
        image.setColor(0, s.dots[0].rgb());
        image.setColor(1, s.dots[1].rgb());
        if (s.format == QImage::Format_Indexed8)
            image.setColor(2, s.solid.rgb());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, x < 600 ? (s.format == QImage::Format_Mono ? 0 : 2) : (x + y) % 2);
        const QString file = m_folder.filePath(QString::fromLatin1(s.name));
        ASSERT_TRUE(image.save(file, "PNG"));
        ASSERT_EQ(QImageReader(file).imageFormat(), s.format) << s.name << ": stored as meant";
        const QColor mean((s.dots[0].red() + s.dots[1].red()) / 2, (s.dots[0].green() + s.dots[1].green()) / 2,
            (s.dots[0].blue() + s.dots[1].blue()) / 2);
        for (int twips : { 300, 550, 850, 1300, 1580, 1950, 2450, 4150 })
            for (int twips_per_pixel : { 15, 12 }) {
                const int side = twips / twips_per_pixel;
                const QImage thumbnail = decode_picture(file, QSize(side, side));
                ASSERT_EQ(thumbnail.size(), QSize(side, side)) << s.name;
                for (int y = side / 4; y < side * 3 / 4; y += std::max(1, side / 8)) {
                    EXPECT_TRUE(near(thumbnail.pixelColor(side / 8, y), s.solid))
                        << s.name << " at " << side << " px, left half, row " << y;
                    EXPECT_TRUE(near(thumbnail.pixelColor(side * 7 / 8, y), mean))
                        << s.name << " at " << side << " px, right half, row " << y << ": "
                        << qPrintable(thumbnail.pixelColor(side * 7 / 8, y).name());
                }
            }
    }
}

TEST_F(PictureDecodingTest, NoShownSizeDecodesTheWholePicture)
{
    EXPECT_EQ(decode_picture(write("photo.jpg", "JPEG")).size(), QSize(1600, 1200));
}

TEST_F(PictureDecodingTest, NothingToDecodeGivesNoPicture)
{
    const QString photo = write("photo.jpg", "JPEG");
    EXPECT_TRUE(decode_picture(photo, QSize(0, 120)).isNull());
    EXPECT_TRUE(decode_picture(m_folder.filePath("missing.jpg"), QSize(160, 120)).isNull());
    EXPECT_TRUE(decode_picture(QString(), QSize(160, 120)).isNull());
    const QString text = m_folder.filePath("notes.jpg");
    FILE* file = std::fopen(text.toLocal8Bit().constData(), "w");
    std::fputs("not a picture", file);
    std::fclose(file);
    EXPECT_TRUE(decode_picture(text, QSize(160, 120)).isNull());
}
// A decoder keeps the memory of the last picture it decoded whole (a PNG,
// a BMP) for the next of the same size and format: each picture still
// comes out as a decoder of its own makes it, its transparent pixels too,
// nothing left of the picture before.
TEST_F(PictureDecodingTest, ADecoderShowsEachPictureAsItIsWhateverItDecodedBefore)
{
    const auto picture = [&](const char* name, const char* format, QImage::Format pixels, QSize size, QColor left,
                             QColor right) {
        QImage image(size, pixels);
        image.fill(right);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), left);
        painter.end();
        const QString file = m_folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(file, format)) << name;
        return file;
    };
    const QSize photo(800, 600);
    const QString files[] = {
        picture("red.png", "PNG", QImage::Format_ARGB32, photo, Qt::red, Qt::red),
        picture("half-clear.png", "PNG", QImage::Format_ARGB32, photo, Qt::transparent, Qt::blue),
        picture("deep.png", "PNG", QImage::Format_RGBX64, photo, Qt::green, Qt::red),
        picture("deep-again.png", "PNG", QImage::Format_RGBX64, photo, Qt::blue, Qt::yellow),
        picture("red.bmp", "BMP", QImage::Format_RGB32, photo, Qt::red, Qt::red),
        picture("halves.bmp", "BMP", QImage::Format_RGB32, photo, Qt::white, Qt::black),
        picture("half-clear.jpg", "JPEG", QImage::Format_RGB32, photo, Qt::white, Qt::blue),
        picture("narrow.png", "PNG", QImage::Format_ARGB32, QSize(400, 600), Qt::transparent, Qt::green),
    };
    PictureDecoder decoder;
    for (int round = 0; round < 2; ++round)
        for (const QString& file : files) {
            const QImage shown = decoder.decode(file, QSize(80, 60));
            ASSERT_FALSE(shown.isNull()) << qPrintable(file);
            EXPECT_EQ(shown, decode_picture(file, QSize(80, 60))) << qPrintable(file);
        }
    const QImage clear = decoder.decode(files[1], QSize(80, 60));
    EXPECT_EQ(clear.pixelColor(10, 30).alpha(), 0);
    EXPECT_EQ(clear.pixelColor(70, 30), QColor(Qt::blue));
}

// Threads that decoded large pictures at once, one after another and of
// two sizes, keep none of their memory once they are done and the program
// gave back what it freed, as it does when a window closes.
TEST_F(PictureDecodingTest, LargePicturesDecodedOnAThreadLeaveNoMemoryBehind)
{
    if (!kOwnAllocator)
        GTEST_SKIP() << "the sanitizer's allocator keeps memory its own way";
    offscreen_application(); // which sets the allocator up as the program does
    const QString sides[] = { write_plain("wide.png", QSize(3000, 2000)), write_plain("tall.png", QSize(2000, 2800)) };
    const long before = resident_kib();
    std::vector<std::thread> decoding;
    for (int t = 0; t < 4; ++t)
        decoding.emplace_back([&] {
            PictureDecoder decoder;
            for (const QString& file : { sides[0], sides[1], sides[1], sides[0] }) {
                EXPECT_EQ(decode_picture(file, QSize(60, 40)).size(), QSize(60, 40));
                EXPECT_EQ(decoder.decode(file, QSize(60, 40)).size(), QSize(60, 40));
            }
        });
    for (std::thread& thread : decoding)
        thread.join();
    forms::return_freed_memory();
    constexpr long kPictureKib = 3000L * 2000 * 4 / 1024;
    EXPECT_LT(resident_kib() - before, kPictureKib / 4) << "before " << before << " KiB";
}

// The pool decodes several pictures at once, so a slow one early in the
// queue finishes after quick ones behind it; they come back in the order
// queued all the same, each at its own shown size, the one whose file is
// no picture as an empty picture. A picture decoded wakes the windows'
// thread where it waits for events. A picture the model knows as small
// may be decoded by the windows' thread itself when it is not there yet,
// also while a thread of the pool decodes it: the order holds the same,
// with pictures of both kinds in one queue.
TEST_F(PictureDecodingTest, ThePoolHandsPicturesBackInTheOrderQueuedAtTheirShownSizes)
{
    offscreen_application();
    const QString slow = write("slow.png", "PNG");
    const QString quick = write("quick.jpg", "JPEG");
    const QString text = m_folder.filePath("notes.jpg");
    FILE* file = std::fopen(text.toLocal8Bit().constData(), "w");
    std::fputs("not a picture", file);
    std::fclose(file);
    struct Queued {
        QString file;
        forms::Twips side;
    };
    std::vector<Queued> queued { { slow, 4150 }, { quick, 300 }, { text, 850 }, { quick, 1950 }, { slow, 550 },
        { quick, 2450 } };
    for (int k = 0; k < 30; ++k) // more than the pool has threads
        queued.push_back({ k % 3 ? quick : slow, 300 });
    ASSERT_FALSE(forms::quick_to_decode(forms::Picture(slow.toStdString(), 1600, 1200)));
    ASSERT_TRUE(forms::quick_to_decode(forms::Picture(slow.toStdString(), 160, 120)));
    // The size the model knows each picture by, as its loader read it.
    const struct {
        const char* name;
        std::function<bool(std::size_t)> small;
    } kinds[] = { { "large", [](std::size_t) { return false; } }, { "small", [](std::size_t) { return true; } },
        { "mixed", [](std::size_t i) { return i % 2 == 1; } } };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ThreadPoolDecoding pool;
        for (std::size_t i = 0; i < queued.size(); ++i) {
            const QSize natural = kind.small(i) ? QSize(160, 120) : QSize(1600, 1200);
            pool.add(forms::Picture(queued[i].file.toStdString(), natural.width(), natural.height()), queued[i].side,
                queued[i].side);
        }
        std::vector<forms::Picture> back;
        while (back.size() < queued.size()) {
            if (std::optional<forms::Picture> picture = pool.take())
                back.push_back(*picture);
            else
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        EXPECT_FALSE(pool.take());
        for (std::size_t i = 0; i < queued.size(); ++i) {
            const Queued& q = queued[i];
            if (q.file == text) {
                EXPECT_TRUE(back[i].empty()) << i;
                continue;
            }
            EXPECT_EQ(back[i].path(), q.file.toStdString()) << i;
            const auto* decoded = dynamic_cast<const DecodedImage*>(back[i].decoded().get());
            ASSERT_NE(decoded, nullptr) << i;
            const int side = to_px_x(q.side); // as the image is drawn
            ASSERT_EQ(decoded->image().size(), QSize(side, side)) << i;
            EXPECT_TRUE(near(decoded->image().pixelColor(side / 8, side / 2), QColor(220, 20, 20))) << i;
            EXPECT_TRUE(near(decoded->image().pixelColor(side * 7 / 8, side / 2), QColor(20, 20, 220))) << i;
        }
    }
}

}
}
