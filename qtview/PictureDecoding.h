#pragma once

#include "platform/forms/Picture.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace qtview {

// Decodes a picture file. With a valid `shown` size the file is decoded at
// that size (JPEG scales while decoding), so a picture drawn small never
// holds its full image in memory; with an invalid size it is decoded whole.
// An unreadable file, or an empty shown size, gives a null image.
QImage decode_picture(const QString& path, QSize shown = QSize());

// A picture decoded ahead at the size it is shown at.
class DecodedImage : public forms::DecodedPicture {
public:
    DecodedImage(forms::Twips width, forms::Twips height, QImage image)
        : forms::DecodedPicture(width, height)
        , m_image(std::move(image))
    {
    }
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
};

}
