#pragma once

#include "platform/forms/Types.h"

#include <string>

namespace forms {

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

    bool operator==(const Picture&) const = default;

private:
    std::string m_path;
    int m_width_px = 0;
    int m_height_px = 0;
};

// Loads a picture file (BMP, GIF, JPEG, PNG, ICO) from its stored path,
// through the path resolver; the picture keeps the resolved path for the
// renderer to decode. An empty path gives no
// picture. A missing file raises error 53 "File not found"; a file of
// another or an unreadable format raises error 481 "Invalid picture".
Picture load_picture(const std::string& path);

}
