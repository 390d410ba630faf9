// The text forms are rebuilt on every refresh of a screen, several of which refresh every frame.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/DateTime.h"
#include "platform/text/NumberText.h"
#include "ui/UIManager.h"

namespace {

// The text is made once, before the timed loop, so only convertNumberFormat is measured here.
void abbreviateWholeText(benchmark::State& state, double value) {
    const std::string whole = hr::formatNumber(value, hr::NumberForm::Whole);
    for (auto _ : state) benchmark::DoNotOptimize(hr::UIManager::convertNumberFormat(whole));
}

// The whole-number text and its abbreviation together, as a screen does it.
void formatAndAbbreviate(benchmark::State& state, double value) {
    // With the formatting inside the loop, the time above abbreviateWholeText's for the same value
    // is roughly what formatNumber costs.
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            hr::UIManager::convertNumberFormat(hr::formatNumber(value, hr::NumberForm::Whole)));
    }
}

void formatInt32AndAbbreviate(benchmark::State& state) {
    int value = 2147483647;
    for (auto _ : state) {
        // Makes the compiler treat the value as changed on each pass; otherwise it could work with
        // the known constant and time less than a screen pays.
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(
            hr::UIManager::convertNumberFormat(hr::formatNumber(value, hr::NumberForm::Whole)));
    }
}

void formatGrouped(benchmark::State& state) {
    double value = 1234567.891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(hr::formatNumber(value, hr::NumberForm::N2));
    }
}

void formatDateTime(benchmark::State& state) {
    // Built before the loop, so that the calendar arithmetic is not timed with the formatting.
    const hr::DateTime value = hr::DateTime::fromCivil(2026, 3, 1, 10, 20, 30).value();
    for (auto _ : state) benchmark::DoNotOptimize(hr::formatDateTime(value));
}

void parseDateTime(benchmark::State& state, const char* text) {
    for (auto _ : state) benchmark::DoNotOptimize(hr::parseDateTime(text));
}

BENCHMARK_CAPTURE(abbreviateWholeText, int32_max, 2147483647.0);
// The second argument is only the case's label, shown as abbreviateWholeText/1e15; the third is
// the number passed in.
BENCHMARK_CAPTURE(abbreviateWholeText, 1e15, 1e15);
BENCHMARK_CAPTURE(abbreviateWholeText, 1e300, 1e300);
BENCHMARK_CAPTURE(formatAndAbbreviate, 1e15, 1e15);
BENCHMARK_CAPTURE(formatAndAbbreviate, 1e300, 1e300);
BENCHMARK(formatInt32AndAbbreviate);
BENCHMARK(formatGrouped);
BENCHMARK(formatDateTime);
BENCHMARK_CAPTURE(parseDateTime, stored, "2026-03-01 10:20:30");
// Unlike the stored form, this one has a T separator, a fraction and an offset to get through:
// 10:20:30 at +02:00 is 08:20:30 UTC.
BENCHMARK_CAPTURE(parseDateTime, iso_offset, "2026-03-01T10:20:30.123+02:00");

}  // namespace
