#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/Picture.h"

#include <string>
#include <utility>
#include <vector>

namespace forms {

// The pictures a tree view shows beside its nodes, by key. Never shown itself.
class ImageList : public Control {
public:
    ImageList(Form& form, const Design& design);

    // Adds a picture under a key; a key already there raises error 35602.
    void add(std::string key, Picture picture);
    // The picture of a key; error 35601 when there is none.
    const Picture& picture(const std::string& key) const;
    bool contains(const std::string& key) const;
    int count() const { return static_cast<int>(m_images.size()); }

    bool takes_focus() const override { return false; }

private:
    std::vector<std::pair<std::string, Picture>> m_images;
};

}
