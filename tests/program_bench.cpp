// How long the program takes for what a user waits on: start-up (two frames), a whole vented
// design with its 681-column curve, the number formats that fill the prompt area, and a snapshot
// pair as the runner writes it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "console/number_format.h"
#include "console/runner/output_directory.h"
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

// One snapshot pair (PNG and text grid) of the screen after a vented design, written into a
// directory as tsbox-script writes it.
void BM_SnapshotPair(benchmark::State& state) {
    const auto run = tsbox::test_support::runScript(
        "<F1>\n2<Enter>\n.4<Enter>\n30<Enter>\n<Enter>\n<Enter>\n<Enter>\n!snap s\n");
    const tsbox::Page& page = run.snap("s");
    const auto dir =
        std::filesystem::temp_directory_path() / ("tsbox-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const tsbox::OutputDirectory out(dir.string());
    for (auto _ : state) out.writeSnapshot("s", page);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SnapshotPair)->Unit(benchmark::kMicrosecond);

} // namespace
