#pragma once

#include <QImage>
#include <vector>

// A colour with room for the fractions that blending and error diffusion produce.
struct Rgb
{
    float r, g, b;
};

inline Rgb mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Turns a picture into an indexed one whose palette has exactly `colours` entries,
// chosen for this picture, with error diffusion to hide the steps between them.
QImage quantize(std::vector<Rgb> pixels, int width, int height, int colours);
