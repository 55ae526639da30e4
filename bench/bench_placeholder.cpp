/*
 * Times wstr::ToUtf8 on 512 copies of one kana, 1,536 bytes of UTF-8 in all.
 */
#include <benchmark/benchmark.h>

#include "platform/WStr.h"

static void BM_Utf16ToUtf8(benchmark::State& state) {
    std::u16string s(512, u'あ');
    for (auto _ : state) benchmark::DoNotOptimize(wstr::ToUtf8(s));
}
BENCHMARK(BM_Utf16ToUtf8);
