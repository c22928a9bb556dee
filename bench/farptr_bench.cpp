// The far-pointer conversions of message parameters: a pointer the table knows, one it does not
// (which takes the least recently used selector nobody keeps), and the way back; with none and
// with 7,000 selectors kept, which no conversion may take.
#include <benchmark/benchmark.h>

#include <vector>

#include "kernel/farptr.h"

namespace {

using namespace win16;

// Keeps `count` selectors for as long as it lives.
struct Kept {
    std::vector<char> targets;
    std::vector<kernel::KeptLong> longs;
    explicit Kept(std::size_t count) : targets(count), longs(count) {
        for (std::size_t i = 0; i < count; ++i)
            if (!longs[i].set(PtrToLParam(&targets[i]))) break;
    }
};

void BM_PtrToLParamKnown(benchmark::State& state) {
    Kept kept(static_cast<std::size_t>(state.range(0)));
    int value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(PtrToLParam(&value));
}
BENCHMARK(BM_PtrToLParamKnown)->Arg(0)->Arg(7000);

void BM_PtrToLParamNew(benchmark::State& state) {
    Kept kept(static_cast<std::size_t>(state.range(0)));
    // More pointers than the table has selectors, so each conversion recycles one.
    std::vector<char> pool(100000);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PtrToLParam(&pool[next]));
        if (++next == pool.size()) next = 0;
    }
}
BENCHMARK(BM_PtrToLParamNew)->Arg(0)->Arg(7000);

void BM_LParamToPtr(benchmark::State& state) {
    int value = 0;
    LPARAM l = PtrToLParam(&value);
    for (auto _ : state) benchmark::DoNotOptimize(LParamToPtr(l));
}
BENCHMARK(BM_LParamToPtr);

void BM_KeepAndLetGo(benchmark::State& state) {
    int value = 0;
    LPARAM l = PtrToLParam(&value);
    for (auto _ : state) {
        kernel::KeptLong kept;
        benchmark::DoNotOptimize(kept.set(l));
    }
}
BENCHMARK(BM_KeepAndLetGo);

}  // namespace
