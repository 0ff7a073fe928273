#pragma once

#include "platform/forms/DecodingQueue.h"

#include <QSize>
#include <QThreadPool>

#include <cstddef>
#include <deque>
#include <memory>

namespace qtview {

// Decodes the queued pictures on a pool of threads, one a core, each at the
// size it is shown at. A picture decoded wakes the windows' thread when it
// waits for one; it takes the pictures in the order they were queued, and
// decodes a small one itself rather than wait for it. Dropping the queue
// drops the pictures not started and waits for those being decoded.
class ThreadPoolDecoding : public forms::DecodingQueue {
public:
    ThreadPoolDecoding();
    ~ThreadPoolDecoding() override;
    ThreadPoolDecoding(const ThreadPoolDecoding&) = delete;
    ThreadPoolDecoding& operator=(const ThreadPoolDecoding&) = delete;

    void add(const forms::Picture& picture, forms::Twips width, forms::Twips height) override;
    std::optional<forms::Picture> take() override;

private:
    struct Queued {
        forms::Picture picture;
        forms::Twips width;
        forms::Twips height;
        QSize shown; // in pixels
    };
    class Work;

    std::deque<Queued> m_queued; // added and not taken, earliest first
    std::size_t m_taken = 0;     // how many were taken before m_queued.front()
    std::unique_ptr<Work> m_work;
    QThreadPool m_pool;
};

}
