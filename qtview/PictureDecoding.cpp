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

}

QImage decode_picture(const QString& path, QSize shown)
{
    if (path.isEmpty() || (shown.isValid() && shown.isEmpty()))
        return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(false);
    if (!shown.isValid() || reader.size() == shown)
        return reader.read();
    if (!scales_without_blending(reader.imageFormat())) {
        reader.setScaledSize(shown);
        return reader.read();
    }
    // Such pictures are small in memory: decoded whole, turned into full
    // colour, then scaled smoothly.
    const QImage whole = reader.read();
    if (whole.isNull())
        return whole;
    const QImage::Format colour = whole.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return whole.convertToFormat(colour).scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}
