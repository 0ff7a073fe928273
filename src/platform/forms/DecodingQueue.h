#pragma once

#include "platform/forms/Picture.h"
#include "platform/forms/Types.h"

#include <optional>

namespace forms {

// Pictures decoded ahead of showing, each at the size it will be shown at,
// for a window that shows many at once. The driver makes the queue
// (Driver::decode_pictures); the program's decodes several pictures at once
// away from the windows' thread. Pictures come back in the order they were
// added, on the windows' thread, when it takes them.
class DecodingQueue {
public:
    // Drops the pictures still queued.
    virtual ~DecodingQueue() = default;

    // Queues a picture to be decoded at width x height twips.
    virtual void add(const Picture& picture, Twips width, Twips height) = 0;

    // The earliest picture added and not taken yet, once it is decoded: the
    // picture with its decoded copy, or an empty picture when its file could
    // not be decoded. nullopt while it is still being decoded.
    virtual std::optional<Picture> take() = 0;
};

}
