#include "platform/forms/FreedMemory.h"

#include <condition_variable>
#include <cstdlib> // defines __GLIBC__ where it applies
#include <deque>
#include <mutex>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace forms {

namespace {

// A thumbnail's picture and a window's widgets stay below it; a picture
// decoded whole, a window's backing store and a report's page lie above.
constexpr int kMappedApart = 1 << 20;

// One thread frees, in the order handed over, whatever the windows' thread
// let go of; it starts with the first hand-over and ends with the program,
// once everything handed to it is freed.
class Discarder {
public:
    ~Discarder()
    {
        {
            std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void hand_over(std::unique_ptr<Discarded> discarded, bool large)
    {
        {
            std::unique_lock lock(m_mutex);
            if (m_ending) {
                // Handed over by what goes at program end after this
                // thread has: freed here, as nobody waits any more.
                lock.unlock();
                discarded.reset();
                return;
            }
            m_pending.push_back({ std::move(discarded), large });
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_changed.notify_all();
    }

    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_pending.empty() && !m_freeing; });
    }

private:
    struct Pending {
        std::unique_ptr<Discarded> discarded;
        bool large;
    };

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_ending || !m_pending.empty(); });
            if (m_pending.empty())
                return; // ending, with nothing left to free
            Pending next = std::move(m_pending.front());
            m_pending.pop_front();
            m_freeing = true;
            lock.unlock();
            next.discarded.reset();
            if (next.large)
                return_freed_memory();
            lock.lock();
            m_freeing = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Pending> m_pending;
    bool m_freeing = false;
    bool m_ending = false;
    std::thread m_thread;
};

Discarder& discarder()
{
    static Discarder instance;
    return instance;
}

}

void map_large_blocks_apart()
{
#if defined(__GLIBC__)
    // Setting the size fixes it, and the allocator's trimming of a heap's
    // free top with it.
    ::mallopt(M_MMAP_THRESHOLD, kMappedApart);
    // A small block freed is merged with its free neighbours at once. Kept
    // apart for reuse instead, the millions of blocks of a tree freed on
    // another thread (discard_apart) would be merged by the windows' own
    // next allocation, which would hold the windows as long as freeing them
    // there would have; the threads' caches still serve small blocks fast.
    ::mallopt(M_MXFAST, 0);
#endif
}

void return_freed_memory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

void discard_apart(std::unique_ptr<Discarded> discarded, bool large)
{
    if (discarded)
        discarder().hand_over(std::move(discarded), large);
}

void return_freed_memory_apart() { discarder().hand_over(std::make_unique<Discarded>(), true); }

void wait_for_discarded() { discarder().wait(); }

}
