// The comforts' own files: the read record of a million-line story is written every few seconds
// while the player reads, so its write must stay cheap.
#include "comforts/ReadRecord.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <string>

namespace teien::bench {

namespace {
void WriteReadRecord(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    std::string scenario;
    scenario.reserve(lines * 3);
    for (std::size_t i = 0; i < lines; ++i)
        scenario += "x\r\n";
    std::random_device rd;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("teien-bench-read-" + std::to_string(rd()));
    auto record = comforts::ReadRecord::open(folder, scenario, [](const std::string&) {});
    std::size_t next = 0;
    bool saved = true;
    for (auto _ : state) {
        record.markRead(next++ % lines); // each write has a new line to record
        saved = record.save() && saved;
    }
    if (!saved) state.SkipWithError("the record was not written");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(WriteReadRecord)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
} // namespace

} // namespace teien::bench
