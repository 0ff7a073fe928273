#include "attachments/WallPictures.h"

#include "platform/forms/DecodingQueue.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/PathResolver.h"

#include <algorithm>

namespace attachments {

namespace {

// How far ahead of the thumbnail being placed pictures are loaded and
// queued: enough to keep the cores of a large machine decoding, while a
// window closed early leaves little work behind.
constexpr std::size_t kQueuedAhead = 64;

}

WallPictures::WallPictures(std::vector<std::string> paths, forms::Picture placeholder, forms::Twips size)
    : m_paths(std::move(paths))
    , m_placeholder(std::move(placeholder))
    , m_size(size)
    , m_decoding(forms::driver().decode_pictures())
{
}

WallPictures::~WallPictures() = default;

std::optional<forms::Picture> WallPictures::next(const std::function<bool()>& stopped)
{
    if (m_queued.size() <= m_next + kQueuedAhead / 2)
        load_up_to(std::min(m_paths.size(), m_next + kQueuedAhead));
    if (m_next >= m_queued.size() || !m_queued[m_next++])
        return m_placeholder;
    for (;;) {
        if (std::optional<forms::Picture> picture = m_decoding->take())
            return picture->empty() ? m_placeholder : *picture;
        forms::WaitForEvents();
        if (stopped())
            return std::nullopt;
    }
}

void WallPictures::load_up_to(std::size_t end)
{
    while (m_queued.size() < end) {
        const forms::Picture picture = load(m_paths[m_queued.size()]);
        m_queued.push_back(!picture.empty());
        if (!picture.empty())
            m_decoding->add(picture, m_size, m_size);
    }
}

// A path that fits several files is kept to be told once the wall stands.
forms::Picture WallPictures::load(const std::string& path)
{
    const vb::FoundPath found = vb::find_path(path);
    if (found.ambiguous) {
        m_ambiguous.push_back(path);
        return {};
    }
    forms::Picture picture;
    vb::skip_on_error([&] { picture = forms::load_picture(found.path); });
    return picture;
}

}
