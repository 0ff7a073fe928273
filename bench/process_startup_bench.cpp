#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "ConsoleSite.h"
#include "stand-ins/console/Site.h"

// The program as a user starts it: the built `keldor` on a site, with its
// windows drawn offscreen, from the process's start until it has saved the
// main window with the first item shown and ended. Beside it, in the same
// run and alternating with it, the bare sqlite3 C API reads the listing's
// rows from the same file in the order it stores them, and they are sorted
// apart. The process's CPU time and peak memory are the
// kernel's own accounting of the finished child; the peak is also given per
// item above that of the empty site. KELDOR_PROGRAM in the environment
// names another build of the program to start (an earlier one, to compare).

namespace {

namespace fs = std::filesystem;

const char* program_path()
{
    const char* chosen = std::getenv("KELDOR_PROGRAM");
    return chosen && *chosen ? chosen : KELDOR_PROGRAM;
}

// The longest a start may take before it counts as hung.
constexpr unsigned kStartLimitSeconds = 600;

class ProcessSite : public bench::ConsoleSite {
public:
    explicit ProcessSite(int items)
        : ConsoleSite("keldor-process-bench", items)
    {
    }
};

struct ProcessRun {
    double wall_s = 0;
    double cpu_s = 0;
    long peak_kib = 0;
};

double seconds_of(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// One start of the program on the site, saving its main window; aborts the
// benchmark when the program fails or saves no picture.
ProcessRun start_program(const ProcessSite& site)
{
    const std::string picture = site.folder.file("main.png");
    fs::remove(picture);
    const std::string root = site.site.root.string();
    const char* program = program_path();
    const double start = bench::wall_seconds();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // What the program says about the offscreen platform is not the benchmark's.
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::alarm(kStartLimitSeconds);
        ::execl(program, "keldor", "--site", root.c_str(), "--screenshot", picture.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        std::abort();
    ProcessRun run;
    run.wall_s = bench::wall_seconds() - start;
    run.cpu_s = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
    run.peak_kib = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(picture)) {
        std::fprintf(stderr, "process_startup_bench: keldor on %d items ended with status %d\n", site.items, status);
        std::abort();
    }
    return run;
}

// The empty site's peak, the floor every other site's peak is set against.
long empty_site_peak_kib()
{
    static const long peak = [] {
        const ProcessSite empty(0);
        start_program(empty); // the first start completes the site's own set-up
        return start_program(empty).peak_kib;
    }();
    return peak;
}

}

static void BM_ProcessStartUp(benchmark::State& state)
{
    const long empty_peak = empty_site_peak_kib();
    const ProcessSite site(static_cast<int>(state.range(0)));
    start_program(site); // not counted: the site's first start, and a warm file cache
    double program_cpu = 0;
    double bare_cpu = 0;
    long peak = 0;
    bench::side_by_side(
        state, { "wall_s", "bare_wall_s" },
        [&] {
            const ProcessRun run = start_program(site);
            program_cpu += run.cpu_s;
            peak = std::max(peak, run.peak_kib);
            return run.wall_s;
        },
        [&] { return site.items > 0 ? bench::bare_listing_time(site, bare_cpu) : 0.0; });
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_s"] = program_cpu / n;
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
    if (site.items == 0) {
        state.counters.erase("bare_wall_s"); // nothing to list, nothing to compare
        state.counters.erase("ratio");
        return;
    }
    state.counters["bare_cpu_s"] = bare_cpu / n;
    state.counters["cpu_ratio"] = program_cpu / bare_cpu;
    state.counters["bytes_per_item"] = static_cast<double>(peak - empty_peak) * 1024.0 / site.items;
}
BENCHMARK(BM_ProcessStartUp)
    ->ArgName("items")
    ->Arg(0)
    ->Arg(200000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
