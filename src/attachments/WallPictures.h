#pragma once

#include "platform/forms/Picture.h"
#include "platform/forms/Types.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace forms {
class DecodingQueue;
}

namespace attachments {

// The pictures of a wall of thumbnails, in the wall's order: each loaded and
// queued to be decoded at the thumbnail's size some way ahead of the one
// being placed, so that several decode at once while the window answers.
class WallPictures {
public:
    // `paths`: the image path of each thumbnail; `placeholder` stands for a
    // picture that cannot be loaded or decoded.
    WallPictures(std::vector<std::string> paths, forms::Picture placeholder, forms::Twips size);
    ~WallPictures();
    WallPictures(const WallPictures&) = delete;
    WallPictures& operator=(const WallPictures&) = delete;

    // The picture of the next thumbnail once it is decoded. The window's
    // events run while it waits; nullopt when `stopped` answers true after
    // they ran.
    std::optional<forms::Picture> next(const std::function<bool()>& stopped);

    // The paths that fit several files, among those loaded so far: their
    // thumbnails show the placeholder.
    const std::vector<std::string>& ambiguous() const { return m_ambiguous; }

private:
    void load_up_to(std::size_t end);
    forms::Picture load(const std::string& path);

    std::vector<std::string> m_paths;
    forms::Picture m_placeholder;
    forms::Twips m_size;
    std::unique_ptr<forms::DecodingQueue> m_decoding;
    std::vector<bool> m_queued; // per thumbnail loaded: whether its picture waits in m_decoding
    std::size_t m_next = 0;
    std::vector<std::string> m_ambiguous;
};

}
