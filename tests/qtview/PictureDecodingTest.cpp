#include "qtview/PictureDecoding.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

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

    QTemporaryDir m_folder;
};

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

}
}
