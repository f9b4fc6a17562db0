// The engine's speed over real pages: every page of the public corpus is read once into memory;
// each run optimizes all of them, as the batch run does, one call per page. A plain copy of the
// same bytes is the reference for what memory alone costs.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace {

struct TPage
{
    std::string Text;
};

std::vector<TPage> LoadCorpus()
{
    std::vector<TPage> pages;
    const std::filesystem::path folder = std::filesystem::path(BRV_CORPUS_DIR) / "public";
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    pages.reserve(files.size());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        pages.push_back({content.str()});
    }
    return pages;
}

const std::vector<TPage>& Corpus()
{
    static const std::vector<TPage> pages = LoadCorpus();
    return pages;
}

std::int64_t CorpusBytes()
{
    std::int64_t total = 0;
    for (const TPage& page : Corpus()) {
        total += static_cast<std::int64_t>(page.Text.size());
    }
    return total;
}

void RunEngine(benchmark::State& state,
               bool on,
               brv::engine::TVectorPath path = brv::engine::BestVectorPath())
{
    if (!brv::engine::VectorPathAvailable(path)) {
        state.SkipWithError("the processor lacks this path");
        return;
    }
    if (Corpus().empty()) {
        state.SkipWithError("no corpus pages");
        return;
    }
    const brv::engine::TSwitches switches{on, on, on, on, on, on, on, "Generator;ProgId"};
    for (auto _ : state) {
        for (const TPage& page : Corpus()) {
            const std::string output = brv::engine::Optimize(page.Text, switches, path);
            benchmark::DoNotOptimize(output.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * CorpusBytes());
}

void BM_EngineAllOn(benchmark::State& state)
{
    RunEngine(state, true);
}

void BM_EngineAllOff(benchmark::State& state)
{
    RunEngine(state, false);
}

// All on with the byte loops of one width: 0 plain, 1 SSE2, 2 AVX2, 3 AVX-512BW.
void BM_EngineAllOnPath(benchmark::State& state)
{
    RunEngine(state, true, static_cast<brv::engine::TVectorPath>(state.range(0)));
}

void BM_CopyReference(benchmark::State& state)
{
    std::string target;
    for (auto _ : state) {
        for (const TPage& page : Corpus()) {
            target.resize(page.Text.size());
            std::memcpy(target.data(), page.Text.data(), page.Text.size());
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * CorpusBytes());
}

} // namespace

BENCHMARK(BM_EngineAllOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineAllOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineAllOnPath)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyReference)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
