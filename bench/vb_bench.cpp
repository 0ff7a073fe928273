#include <benchmark/benchmark.h>

#include "platform/vb/Conversions.h"

static void BM_CStrOfDouble(benchmark::State& state)
{
    vb::Variant value(1234.5678);
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::CStr(value));
}
BENCHMARK(BM_CStrOfDouble);
