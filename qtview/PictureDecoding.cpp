#include "qtview/PictureDecoding.h"

#include <QImageReader>

namespace qtview {

QImage decode_picture(const QString& path, QSize shown)
{
    if (path.isEmpty() || (shown.isValid() && shown.isEmpty()))
        return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(false);
    if (shown.isValid() && reader.size() != shown)
        reader.setScaledSize(shown);
    return reader.read();
}

}
