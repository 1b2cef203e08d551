// How long the program takes for what a user waits on: start-up (two frames), a whole vented
// design with its 681-column curve, and the number formats that fill the prompt area.
#include <benchmark/benchmark.h>

#include "console/number_format.h"
#include "tests/support/script_harness.h"

namespace {

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tsbox::test_support::runScript("").status);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

void BM_VentedDesign(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(tsbox::test_support::runScript(
                                     "<F1>\n2<Enter>\n.4<Enter>\n30<Enter>\n<Enter>\n<Enter>\n"
                                     "<Enter>\n")
                                     .status);
    }
}
BENCHMARK(BM_VentedDesign)->Unit(benchmark::kMicrosecond);

void BM_FormatField(benchmark::State& state) {
    float v = 0.125f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tsbox::formatField("##.##", v));
        v += 0.37f;
        if (v > 1e6f) v = 0.125f;
    }
}
BENCHMARK(BM_FormatField);

void BM_FormatFree(benchmark::State& state) {
    float v = 1.0f / 3.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tsbox::formatFree(v));
        v *= 1.7f;
        if (v > 1e30f) v = 1.0f / 3.0f;
    }
}
BENCHMARK(BM_FormatFree);

} // namespace
