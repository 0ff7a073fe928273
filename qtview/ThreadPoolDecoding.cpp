#include "qtview/ThreadPoolDecoding.h"

#include "qtview/Convert.h"
#include "qtview/PictureDecoding.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>

namespace qtview {

namespace {

// Wakes the windows' thread where it waits for events; the application
// does nothing else with it.
void wake_windows_thread()
{
    static const auto kPictureDecoded = static_cast<QEvent::Type>(QEvent::registerEventType());
    if (QCoreApplication* application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new QEvent(kPictureDecoded));
}

}

// The pictures still to be decoded and those decoded, shared by the
// windows' thread and the pool's. A wall of thousands of small pictures
// decodes each faster than the windows' thread places it: a task of the
// pool decodes pictures one after another and, once none is left, waits a
// while for more, so that such a wall starts a few tasks and wakes them
// once for each batch of pictures queued, not once for each picture. The
// windows' thread is woken only after it looked for a picture in vain:
// while it finds them decoded, a wake-up for each would cost more than
// the picture.
class ThreadPoolDecoding::Work {
public:
    struct Job {
        std::size_t place; // in the order queued
        QString path;
        QSize shown;
    };

    explicit Work(int tasks)
        : m_most_tasks(tasks)
    {
    }

    void add(Job job)
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        m_added = true;
    }

    // Sets the pictures queued since the last call to be decoded: wakes the
    // tasks that wait for more and answers how many further tasks to start,
    // while fewer than the most are at work. Called for every picture
    // taken, it wakes no one while no picture was queued since.
    int set_to_work()
    {
        bool waiting = false;
        int more = 0;
        {
            std::lock_guard lock(m_mutex);
            if (!std::exchange(m_added, false) || m_jobs.empty())
                return 0;
            waiting = m_waiting > 0;
            const int unclaimed = static_cast<int>(m_jobs.size()) - m_waiting;
            more = std::clamp(unclaimed, 0, m_most_tasks - m_tasks);
            m_tasks += more;
        }
        if (waiting)
            m_queued.notify_all();
        return more;
    }

    // A task: decodes the queued pictures until none comes for a while.
    void run()
    {
        PictureDecoder decoder;
        while (std::optional<Job> job = next_job()) {
            QImage image = decoder.decode(job->path, job->shown);
            put(job->place, std::move(image));
            if (m_wanted.exchange(false))
                wake_windows_thread();
        }
    }

    // The image of the picture at `place`, the earliest not taken, once it
    // is decoded; a task that decodes it later wakes the windows' thread.
    std::optional<QImage> take(std::size_t place)
    {
        if (std::optional<QImage> image = find(place))
            return image;
        m_wanted = true;
        // Put before the flag was raised: its thread saw no one waiting.
        return find(place);
    }

    // The image of the picture at `place`, the earliest not taken, once it
    // is decoded.
    std::optional<QImage> find(std::size_t place)
    {
        std::lock_guard lock(m_mutex);
        if (place != m_first_place || m_images.empty() || !m_images.front())
            return std::nullopt;
        return pop_first();
    }

    // The picture at `place`, the earliest not taken, was decoded by the
    // windows' thread: no task starts it, and one that decodes it still
    // hands its image to no one.
    void skip(std::size_t place)
    {
        std::lock_guard lock(m_mutex);
        if (place != m_first_place)
            return;
        if (!m_jobs.empty() && m_jobs.front().place == place)
            m_jobs.pop_front();
        pop_first();
    }

    // No picture is started after this, and the waiting tasks end.
    void drop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.clear();
            m_dropped = true;
        }
        m_queued.notify_all();
    }

private:
    // Long enough to span the placing of a batch of small pictures, short
    // enough that no thread stays behind a wall that waits for nothing.
    static constexpr std::chrono::milliseconds kWaitForMore { 200 };

    std::optional<Job> next_job()
    {
        std::unique_lock lock(m_mutex);
        if (m_jobs.empty() && !m_dropped) {
            ++m_waiting;
            m_queued.wait_for(lock, kWaitForMore, [this] { return !m_jobs.empty() || m_dropped; });
            --m_waiting;
        }
        if (m_jobs.empty()) {
            --m_tasks;
            return std::nullopt;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        return job;
    }

    void put(std::size_t place, QImage image)
    {
        std::lock_guard lock(m_mutex);
        if (place < m_first_place)
            return; // skipped
        const std::size_t at = place - m_first_place;
        if (m_images.size() <= at)
            m_images.resize(at + 1);
        m_images[at] = std::move(image);
    }

    std::optional<QImage> pop_first()
    {
        std::optional<QImage> image;
        if (!m_images.empty()) {
            image = std::move(m_images.front());
            m_images.pop_front();
        }
        ++m_first_place;
        return image;
    }

    const int m_most_tasks;
    std::mutex m_mutex;
    std::condition_variable m_queued; // a picture was queued, or the queue dropped
    std::deque<Job> m_jobs;           // queued and not started, earliest first
    int m_tasks = 0;                  // tasks started that have not ended
    int m_waiting = 0;                // of them, those waiting for a picture
    bool m_dropped = false;
    bool m_added = false; // a picture was queued since the last set_to_work
    std::deque<std::optional<QImage>> m_images; // from m_first_place on: each image once decoded
    std::size_t m_first_place = 0;
    std::atomic<bool> m_wanted = false;
};

ThreadPoolDecoding::ThreadPoolDecoding() { m_work = std::make_unique<Work>(m_pool.maxThreadCount()); }

ThreadPoolDecoding::~ThreadPoolDecoding()
{
    m_work->drop();
    m_pool.clear();
    m_pool.waitForDone();
}

void ThreadPoolDecoding::add(const forms::Picture& picture, forms::Twips width, forms::Twips height)
{
    const std::size_t place = m_taken + m_queued.size();
    // The size in pixels is reckoned here: the screen's metrics belong to
    // the windows' thread.
    const QSize shown(to_px_x(width), to_px_y(height));
    m_queued.push_back({ picture, width, height, shown });
    m_work->add({ place, qstr(picture.path()), shown });
}

std::optional<forms::Picture> ThreadPoolDecoding::take()
{
    if (m_queued.empty())
        return std::nullopt;
    // The pictures added since the last take go to work together.
    for (int more = m_work->set_to_work(); more > 0; --more)
        m_pool.start([work = m_work.get()] { work->run(); });
    std::optional<QImage> image;
    if (forms::quick_to_decode(m_queued.front().picture)) {
        // Sooner decoded here than waited for: on a busy machine the thread
        // that would decode it can wait long for a processor.
        image = m_work->find(m_taken);
        if (!image) {
            image = decode_picture(qstr(m_queued.front().picture.path()), m_queued.front().shown);
            m_work->skip(m_taken);
        }
    } else {
        image = m_work->take(m_taken);
    }
    if (!image)
        return std::nullopt;
    Queued next = std::move(m_queued.front());
    m_queued.pop_front();
    ++m_taken;
    if (image->isNull())
        return forms::Picture();
    return next.picture.with_decoded(std::make_shared<DecodedImage>(next.width, next.height, std::move(*image)));
}

}
