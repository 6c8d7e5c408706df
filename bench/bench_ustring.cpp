// Building texts: a 200-character UString from 20 appends of 10 characters (every append
// allocates the exact new size) beside std::string doing the same, and format() with a few
// arguments beside the same text built with snprintf.
#include "utilities/UString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Ten characters: ASCII, an e-acute and a euro sign (14 bytes).
const char kPiece[] = "ab\xC3\xA9" "cdefg\xE2\x82\xAC" "h";

void UStringTwentyAppends(benchmark::State& state) {
    for (auto _ : state) {
        UString s;
        for (int i = 0; i < 20; ++i) s.append(kPiece);
        benchmark::DoNotOptimize(s.charArray());
    }
}
BENCHMARK(UStringTwentyAppends);

void StdStringTwentyAppends(benchmark::State& state) {
    for (auto _ : state) {
        std::string s;
        for (int i = 0; i < 20; ++i) s.append(kPiece);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(StdStringTwentyAppends);

void UStringLengthOf200Characters(benchmark::State& state) {
    UString s;
    for (int i = 0; i < 20; ++i) s.append(kPiece);
    for (auto _ : state) benchmark::DoNotOptimize(s.length());
}
BENCHMARK(UStringLengthOf200Characters);

void UStringFormatThreeArguments(benchmark::State& state) {
    const UString pattern("Recording \"%1$s\" on %2$s at %3$s conflicts with %1$s");
    const UString title("Nachrichten f\xC3\xBCr Kinder");
    const UString channel("Das Erste HD");
    const UString time("20:15");
    for (auto _ : state) {
        UString r = pattern.format(title, channel, time);
        benchmark::DoNotOptimize(r.charArray());
    }
}
BENCHMARK(UStringFormatThreeArguments);

void SnprintfThreeArguments(benchmark::State& state) {
    const std::string title("Nachrichten f\xC3\xBCr Kinder");
    const std::string channel("Das Erste HD");
    const std::string time("20:15");
    for (auto _ : state) {
        char buffer[256];
        int n = snprintf(buffer, sizeof buffer, "Recording \"%s\" on %s at %s conflicts with %s", title.c_str(),
                         channel.c_str(), time.c_str(), title.c_str());
        std::string r(buffer, static_cast<size_t>(n));
        benchmark::DoNotOptimize(r.data());
    }
}
BENCHMARK(SnprintfThreeArguments);

}  // namespace
