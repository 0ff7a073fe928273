#include <benchmark/benchmark.h>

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

// A data folder with a few hundred files, one of them the database.
struct DataFolder : bench::BenchFolder {
    DataFolder()
    {
        std::filesystem::create_directories(file("Site/Data"));
        for (int i = 0; i < 300; ++i)
            std::ofstream(file("Site/Data/file" + std::to_string(i) + ".txt")) << i;
        std::ofstream(file("Site/Data/gEInfo.mdb")) << "db";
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
