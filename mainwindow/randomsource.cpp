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

RandomSource::ScatteredCharacter RandomSource::nextScatteredCharacter()
{
    // The draws are made in this order: character, then y, then x.
    const std::uint32_t code = DrawBelow(256);
    const int y = static_cast<int>(DrawBelow(480));
    const int x = static_cast<int>(DrawBelow(1280) / 2);
    return {code, x, y};
}

RandomSource::CrashTickPlacement RandomSource::nextCrashTickPlacement()
{
    ReseedFromClock();
    // Only 1000 seeds, and so only 1000 placements, whatever the time of day.
    GeneratorSeed = DrawBelow(1000);
    CrashTickPlacement placement{};
    placement.strip.left = static_cast<int>(DrawBelow(640));
    placement.strip.top = static_cast<int>(DrawBelow(480));
    // One pixel less room for the box than for the strip, in both directions.
    placement.box.left = static_cast<int>(DrawBelow(639));
    placement.box.top = static_cast<int>(DrawBelow(479));
    return placement;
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
