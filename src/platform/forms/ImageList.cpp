/*
 * Keeps pictures with their keys in the order added and finds them by a linear search that
 * compares keys exactly, case included.
 */
#include "platform/forms/ImageList.h"

#include "platform/forms/TreeView.h"
#include "platform/vb/Error.h"

#include <algorithm>

namespace forms {

ImageList::ImageList(Form& form, const Design& design)
    : Control(form, ControlKind::ImageList, design)
{
}

void ImageList::add(std::string key, Picture picture)
{
    if (contains(key))
        vb::raise(kKeyNotUnique, "Key is not unique in collection");
    m_images.emplace_back(std::move(key), std::move(picture));
}

// The reference points into m_images, so hold it no longer than until the next add, which may move
// the entries.
const Picture& ImageList::picture(const std::string& key) const
{
    auto it = std::find_if(m_images.begin(), m_images.end(), [&](const auto& entry) { return entry.first == key; });
    if (it == m_images.end())
        vb::raise(kElementNotFound, "Element not found");
    return it->second;
}

bool ImageList::contains(const std::string& key) const
{
    return std::any_of(m_images.begin(), m_images.end(), [&](const auto& entry) { return entry.first == key; });
}

}
