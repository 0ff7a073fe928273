#pragma once

// Another copy of the program, run as a child process of a test, that stops
// at a point of its work until the test lets it go on: a drain under way
// while the test's own copy works beside it.
//
//   PausedCopy other([&](const std::function<void()>& pause) { hook = pause; DrainOutbox(); });
//   ASSERT_TRUE(other.under_way());
//   ... the test's own copy meanwhile ...
//   EXPECT_TRUE(other.finish());

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <utility>

namespace test_support {

class PausedCopy {
public:
    // Runs `work` in a child process, which ends when `work` returns. The
    // first call of the `pause` it is given stops it until go on; later
    // calls go straight through.
    explicit PausedCopy(const std::function<void(const std::function<void()>& pause)>& work)
    {
        int ready[2];
        int go_on[2];
        if (::pipe(ready) != 0)
            return;
        if (::pipe(go_on) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(go_on[1]);
            bool paused = false;
            work([&] {
                if (std::exchange(paused, true))
                    return;
                char byte = 'w';
                (void)!::write(ready[1], &byte, 1);
                (void)!::read(go_on[0], &byte, 1);
            });
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go_on[0]);
        m_go_on = go_on[1];
        char byte = 0;
        m_under_way = m_child > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~PausedCopy()
    {
        if (m_go_on >= 0)
            ::close(m_go_on);
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
    }
    PausedCopy(const PausedCopy&) = delete;
    PausedCopy& operator=(const PausedCopy&) = delete;

    // Whether it stopped at its pause (else its work ended before).
    bool under_way() const { return m_under_way; }
    // Lets it go on to its end; answers whether it ended well.
    bool finish()
    {
        ::close(std::exchange(m_go_on, -1));
        int status = 0;
        return ::waitpid(std::exchange(m_child, -1), &status, 0) > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Kills it where it stopped, as kill -9 does.
    void kill()
    {
        ::kill(m_child, SIGKILL);
        ::waitpid(std::exchange(m_child, -1), nullptr, 0);
    }

private:
    pid_t m_child { -1 };
    int m_go_on { -1 };
    bool m_under_way { false };
};

}
