#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchFixture.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/PathResolver.h"

static void BM_CStrOfDouble(benchmark::State& state)
{
    vb::Variant value(1234.5678);
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::CStr(value));
}
BENCHMARK(BM_CStrOfDouble);

static void BM_FormatDatePicture(benchmark::State& state)
{
    const vb::Variant value = vb::Variant::date(vb::DateSerial(2024, 3, 5) + 0.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::Format(value, "MM/DD/YYYY hh:mm:ss am/pm"));
}
BENCHMARK(BM_FormatDatePicture);

static void BM_IsDateOfStoredText(benchmark::State& state)
{
    const vb::Variant value("03/05/2024");
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::IsDate(value));
}
BENCHMARK(BM_IsDateOfStoredText);

namespace {

// A data folder with a few hundred files, one of them the database. Its
// folders last changed `age` ago, an hour unless told: the resolver keeps
// what it read of a folder only while the folder stays as it was, and
// reads again one that changed less than a second ago. A negative age
// stands for folders that keep changing.
struct DataFolder : bench::BenchFolder {
    explicit DataFolder(std::chrono::seconds age = std::chrono::hours(1))
    {
        std::filesystem::create_directories(file("Site/Data"));
        for (int i = 0; i < 300; ++i)
            std::ofstream(file("Site/Data/file" + std::to_string(i) + ".txt")) << i;
        std::ofstream(file("Site/Data/gEInfo.mdb")) << "db";
        const auto changed = std::filesystem::file_time_type::clock::now() - age;
        for (const char* folder : { "", "Site", "Site/Data" })
            std::filesystem::last_write_time(file(folder), changed);
    }
};

}

static void BM_ResolveExactPath(benchmark::State& state)
{
    DataFolder folder;
    const std::string path = folder.path() + "/Site/Data/gEInfo.mdb";
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::resolve_path(path));
}
BENCHMARK(BM_ResolveExactPath);

static void BM_ResolveUpperCasedPath(benchmark::State& state)
{
    DataFolder folder;
    const std::string path = folder.path() + "\\SITE\\DATA\\GEINFO.MDB";
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::resolve_path(path));
}
BENCHMARK(BM_ResolveUpperCasedPath);

static void BM_ResolveUpperCasedPathInChangingFolders(benchmark::State& state)
{
    DataFolder folder(-std::chrono::hours(1));
    const std::string path = folder.path() + "\\SITE\\DATA\\GEINFO.MDB";
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::resolve_path(path));
}
BENCHMARK(BM_ResolveUpperCasedPathInChangingFolders);
