#include "qtview/ThreadPoolDecoding.h"

#include "qtview/Convert.h"
#include "qtview/PictureDecoding.h"

#include <QCoreApplication>
#include <QEvent>

#include <atomic>
#include <map>
#include <mutex>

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

// What the pool's threads hand to the windows' thread: the image of each
// queued picture, by its place in the queue, once decoded. The windows'
// thread is woken only after it looked for a picture in vain: while it
// finds them decoded, a wake-up for each would cost more than the picture.
class ThreadPoolDecoding::Results {
public:
    void put(std::size_t place, QImage image)
    {
        {
            std::lock_guard lock(m_mutex);
            m_images.emplace(place, std::move(image));
        }
        if (m_wanted.exchange(false))
            wake_windows_thread();
    }

    std::optional<QImage> take(std::size_t place)
    {
        if (std::optional<QImage> image = find(place))
            return image;
        m_wanted = true;
        // Put before the flag was raised: its thread saw no one waiting.
        return find(place);
    }

private:
    std::optional<QImage> find(std::size_t place)
    {
        std::lock_guard lock(m_mutex);
        auto it = m_images.find(place);
        if (it == m_images.end())
            return std::nullopt;
        QImage image = std::move(it->second);
        m_images.erase(it);
        return image;
    }

    std::mutex m_mutex;
    std::map<std::size_t, QImage> m_images;
    std::atomic<bool> m_wanted = false;
};

ThreadPoolDecoding::ThreadPoolDecoding()
    : m_results(std::make_shared<Results>())
{
}

ThreadPoolDecoding::~ThreadPoolDecoding()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void ThreadPoolDecoding::add(const forms::Picture& picture, forms::Twips width, forms::Twips height)
{
    const std::size_t place = m_taken + m_queued.size();
    m_queued.push_back({ picture, width, height });
    // The size in pixels is reckoned here: the screen's metrics belong to
    // the windows' thread.
    const QSize shown(to_px_x(width), to_px_y(height));
    m_pool.start([results = m_results, place, path = qstr(picture.path()), shown] {
        results->put(place, decode_picture(path, shown));
        wake_windows_thread();
    });
}

std::optional<forms::Picture> ThreadPoolDecoding::take()
{
    if (m_queued.empty())
        return std::nullopt;
    std::optional<QImage> image = m_results->take(m_taken);
    if (!image)
        return std::nullopt;
    const Queued next = std::move(m_queued.front());
    m_queued.pop_front();
    ++m_taken;
    if (image->isNull())
        return forms::Picture();
    return next.picture.with_decoded(std::make_shared<DecodedImage>(next.width, next.height, std::move(*image)));
}

}
