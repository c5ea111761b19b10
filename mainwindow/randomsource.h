#pragma once

#include <cstdint>
#include <functional>

// The program's random source: a 32-bit linear congruential generator whose draws
// below n take the upper half of the 64-bit product of the state and n.
// It knows no widget and no clock of its own; the clock is handed in.
class RandomSource
{
public:
    // Milliseconds since midnight, UTC.
    using UtcClock = std::function<std::uint32_t()>;

    explicit RandomSource(UtcClock clock = systemUtcClock());

    std::uint32_t GeneratorSeed = 0;

    // Advances the state and returns a value in 0 … n - 1; n > 0.
    std::uint32_t DrawBelow(std::uint32_t n);

    // Seeds from the time of day: ((h × 60 + m) × 60 + s) × 1000 + ms, UTC.
    void ReseedFromClock();

    // One of the characters the Start button scatters over the picture: its code and
    // the top-left corner of its cell, in picture pixels.
    struct ScatteredCharacter
    {
        std::uint32_t code;
        int x;
        int y;
    };
    ScatteredCharacter nextScatteredCharacter();

    struct Place
    {
        int left;
        int top;
    };
    // Where one crash tick puts the taskbar strip and the "KI Info" box. Reseeds from
    // the clock first, so a tick depends only on the time of day.
    struct CrashTickPlacement
    {
        Place strip;
        Place box;
    };
    CrashTickPlacement nextCrashTickPlacement();

    void setClock(UtcClock clock) { clock_ = std::move(clock); }
    static UtcClock systemUtcClock();

private:
    UtcClock clock_;
};
