#pragma once

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// What the benchmark programs share: a temporary folder, the clocks, the
// peak memory, and the side-by-side run of our code and the bare SQLite API
// doing the same work in the same process.
namespace bench {

// A fresh folder under the system's temporary folder, removed with its
// contents at the end.
class BenchFolder {
public:
    explicit BenchFolder(const std::string& prefix = "keldor-bench")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// This thread's CPU time: the work done, which a busy machine disturbs far
// less than the wall clock. For work that only computes.
inline double thread_seconds()
{
    timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The wall clock, for work that also waits on files.
inline double wall_seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The process's peak resident memory so far.
inline long peak_kib()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A figure in KiB of the kernel's status of this process ("VmRSS:", ...);
// 0 when it cannot be read.
inline long status_kib(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::atol(line.c_str() + field.size());
    return 0;
}

// The peak resident memory since the last reset_peak(), from the kernel's
// high-water mark; 0 when it cannot be read.
inline long peak_kib_since_reset() { return status_kib("VmHWM:"); }

// The resident memory now; 0 when it cannot be read.
inline long rss_kib() { return status_kib("VmRSS:"); }

// Starts a new high-water mark at the memory in use now.
inline void reset_peak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// How the two sides of a comparison are reported: the mean of each, in
// seconds times `scale`, and the ratio of the totals.
struct Sides {
    const char* ours = "ours_s";
    const char* bare = "bare_s";
    double scale = 1;
};

// Runs `ours` and `bare` (each returning the seconds it took) once per
// iteration, after `prepare` (given the iteration's number), alternating
// which goes first so neither always runs on a warm cache; our side is the
// iteration's time.
template<class Ours, class Bare, class Prepare = void (*)(int)>
void side_by_side(benchmark::State& state, const Sides& sides, Ours ours, Bare bare, Prepare prepare = [](int) {})
{
    double our_total = 0;
    double bare_total = 0;
    int iteration = 0;
    for (auto _ : state) {
        prepare(iteration);
        double our_seconds, bare_seconds;
        if (iteration++ % 2) {
            our_seconds = ours();
            bare_seconds = bare();
        } else {
            bare_seconds = bare();
            our_seconds = ours();
        }
        state.SetIterationTime(our_seconds);
        our_total += our_seconds;
        bare_total += bare_seconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[sides.ours] = our_total / n * sides.scale;
    state.counters[sides.bare] = bare_total / n * sides.scale;
    state.counters["ratio"] = our_total / bare_total;
}


// side_by_side with each side's peak memory besides its time: the highest
// the resident memory rose in any one run of that side, in MiB.
template<class Ours, class Bare>
void side_by_side_with_peaks(benchmark::State& state, Ours ours, Bare bare)
{
    long our_peak = 0;
    long bare_peak = 0;
    const auto with_peak = [](auto& run, long& peak) {
        return [&run, &peak] {
            reset_peak();
            const double seconds = run();
            peak = std::max(peak, peak_kib_since_reset());
            return seconds;
        };
    };
    side_by_side(state, {}, with_peak(ours, our_peak), with_peak(bare, bare_peak));
    state.counters["ours_peak_MiB"] = static_cast<double>(our_peak) / 1024;
    state.counters["bare_peak_MiB"] = static_cast<double>(bare_peak) / 1024;
}

}
