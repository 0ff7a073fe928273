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

// Decodes pictures one after another, as decode_picture does. A PNG or a
// BMP cannot shrink while it is decoded: it is decoded whole and then
// scaled, and the memory of the whole picture is kept for the next one of
// the same size and format, so that a wall of large photographs from one
// camera maps and touches that memory once, not once for each picture.
// One thread's: the memory goes with the decoder.
class PictureDecoder {
public:
    QImage decode(const QString& path, QSize shown);

private:
    QImage m_whole;
};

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
