#include "qtview/PictureDecoding.h"

#include <QImageReader>

namespace qtview {

namespace {

// A picture of one bit a pixel (black and white, or any two colours of a
// palette) keeps its format when scaled, so a reduced copy picks single
// pixels of the pattern instead of blending them: a grey drawn as fine
// dots turns into a coarse black-and-white hatch.
bool scales_without_blending(QImage::Format format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
}

// Formats whose reader fills every pixel of the image it is given: the
// memory of an earlier picture can take the next one.
bool fills_whole_image(const QByteArray& format) { return format == "png" || format == "bmp"; }

QImage smoothly_scaled(const QImage& whole, QSize shown)
{
    return whole.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}

QImage decode_picture(const QString& path, QSize shown) { return PictureDecoder().decode(path, shown); }

QImage PictureDecoder::decode(const QString& path, QSize shown)
{
    if (path.isEmpty() || (shown.isValid() && shown.isEmpty()))
        return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(false);
    if (!shown.isValid() || reader.size() == shown)
        return reader.read();
    const QImage::Format format = reader.imageFormat();
    if (scales_without_blending(format)) {
        // Such pictures are small in memory: decoded whole, turned into
        // full colour, then scaled smoothly.
        const QImage whole = reader.read();
        if (whole.isNull())
            return whole;
        const QImage::Format colour = whole.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        return smoothly_scaled(whole.convertToFormat(colour), shown);
    }
    if (!fills_whole_image(reader.format())) {
        reader.setScaledSize(shown);
        return reader.read();
    }
    if (m_whole.size() != reader.size() || m_whole.format() != format)
        m_whole = QImage(); // the reader makes one of the right kind
    if (!reader.read(&m_whole)) {
        m_whole = QImage();
        return QImage();
    }
    return smoothly_scaled(m_whole, shown);
}

}
