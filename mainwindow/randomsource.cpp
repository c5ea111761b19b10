#include "mainwindow/randomsource.h"

#include <chrono>

RandomSource::RandomSource(UtcClock clock) : clock_(std::move(clock)) {}

std::uint32_t RandomSource::DrawBelow(std::uint32_t n)
{
    // Unsigned 32-bit arithmetic wraps modulo 2^32, which is the generator's own rule.
    GeneratorSeed = GeneratorSeed * 134775813u + 1u;
    return static_cast<std::uint32_t>((std::uint64_t{GeneratorSeed} * n) >> 32);
}

void RandomSource::ReseedFromClock()
{
    GeneratorSeed = clock_();
}

RandomSource::UtcClock RandomSource::systemUtcClock()
{
    // The system clock counts from the Unix epoch without leap seconds, so the
    // remainder of a day's milliseconds is the UTC time of day.
    return [] {
        using namespace std::chrono;
        const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
        return static_cast<std::uint32_t>(sinceEpoch.count() % 86'400'000);
    };
}
