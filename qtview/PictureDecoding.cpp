#include "qtview/PictureDecoding.h"

#include <QImageReader>

namespace qtview {

namespace {

// Pictures of one bit or of a palette keep their format when scaled, so a
// reduced copy picks single pixels of the pattern instead of blending them:
// a grey drawn as fine black-and-white dots turns into a coarse hatch.
bool scales_without_blending(QImage::Format format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8
        || format == QImage::Format_Grayscale8;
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
    // Such pictures are small on disk and in memory: decoded whole, turned
    // into full colour, then scaled smoothly.
    const QImage whole = reader.read();
    if (whole.isNull())
        return whole;
    const QImage::Format colour = whole.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return whole.convertToFormat(colour).scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}
