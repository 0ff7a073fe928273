#pragma once

#include "platform/forms/Types.h"

#include <memory>
#include <string>

namespace forms {

// A picture's pixels decoded ahead, at the size it is shown at, so that
// drawing it there needs no decoding. The renderer derives from it to hold
// the pixels; the model only hands it on.
class DecodedPicture {
public:
    DecodedPicture(Twips width, Twips height)
        : m_width(width)
        , m_height(height)
    {
    }
    virtual ~DecodedPicture() = default;

    // The size it was decoded for.
    Twips width() const { return m_width; }
    Twips height() const { return m_height; }

private:
    Twips m_width;
    Twips m_height;
};

// A picture as the model holds it: the file it came from and its natural
// size. The renderer decodes and draws it; the model only needs to know
// whether it is there and how large it is.
class Picture {
public:
    Picture() = default; // no picture
    Picture(std::string path, int width_px, int height_px);

    bool empty() const { return m_path.empty(); }
    const std::string& path() const { return m_path; }
    int width_px() const { return m_width_px; }
    int height_px() const { return m_height_px; }
    // Natural size in twips at the screen's twips per pixel.
    Twips width() const;
    Twips height() const;

    // The copy decoded ahead for showing at one size, if one was made.
    const std::shared_ptr<const DecodedPicture>& decoded() const { return m_decoded; }
    Picture with_decoded(std::shared_ptr<const DecodedPicture> decoded) const;

    // The same file at the same natural size is the same picture, whatever
    // copy was decoded for showing it.
    bool operator==(const Picture& other) const;

private:
    std::string m_path;
    int m_width_px = 0;
    int m_height_px = 0;
    std::shared_ptr<const DecodedPicture> m_decoded;
};

// Whether the picture is small enough to decode in a moment (at most a
// quarter of a million pixels: an icon, a scan of a label, a small photo):
// such a picture may be decoded on the windows' thread when it is wanted,
// rather than waited for or kept decoded ahead. A camera's photograph is
// not; it takes tens of milliseconds.
bool quick_to_decode(const Picture& picture);

// Loads a picture file (BMP, GIF, JPEG, PNG, ICO) from its stored path,
// through the path resolver; the picture keeps the resolved path for the
// renderer to decode. An empty path gives no
// picture. A missing file raises error 53 "File not found"; a file of
// another or an unreadable format raises error 481 "Invalid picture".
Picture load_picture(const std::string& path);

}
