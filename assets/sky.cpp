/*
 * Paints the background sky in floats and hands it to quantize. paintSky fills a vertical gradient
 * and paints eleven clouds over it. Each Cumulus heaps lobes under a noisy dome outline when
 * built, then paints them as shaded, soft-edged, hazy balls. All randomness comes from seeded Rng
 * values and the lattice hash behind valueNoise and billow, so every run draws the same picture.
 */
#include "assets/sky.h"

#include "assets/quantize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

float smoothstep(float e0, float e1, float x)
{
    // With e0 above e1 the ramp runs backwards, giving 1 below e1 and 0 above e0, as flatBase and
    // the lobe's edge use it.
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Our own generator, because the standard distributions may differ between libraries.
class Rng
{
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    float next()
    {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // Keeps the top 24 bits and divides by 2^24, so the values lie in [0, 1) and each fits a
        // float exactly.
        return float((z ^ (z >> 31)) >> 40) / float(1 << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    uint64_t state_;
};

float lattice(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps, so negative coordinates and overflow are well defined. The low 16
    // bits over 65535 give a value in [0, 1].
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float valueNoise(float x, float y, uint32_t seed)
{
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - float(ix), fy = y - float(iy);
    // The fade 6t^5 - 15t^4 + 10t^3 has flat ends, so values and slopes meet at cell edges.
    // Example: x = 2.5 gives cell 2, fx 0.5 and sx 0.5.
    const float sx = fx * fx * fx * (fx * (fx * 6 - 15) + 10), sy = fy * fy * fy * (fy * (fy * 6 - 15) + 10);
    const float top = lattice(ix, iy, seed) + (lattice(ix + 1, iy, seed) - lattice(ix, iy, seed)) * sx;
    const float bottom =
        lattice(ix, iy + 1, seed) + (lattice(ix + 1, iy + 1, seed) - lattice(ix, iy + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

// Billowy noise: folded octaves give the rounded, cauliflower-like puffs of cumulus.
float billow(float x, float y, uint32_t seed)
{
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int octave = 0; octave < 5; ++octave) {
        // 1 - |2n - 1| folds each octave into a ridge at n = 0.5. The amplitudes sum to 0.96875,
        // and dividing by that keeps the result in [0, 1].
        sum += amplitude * (1 - std::abs(2 * valueNoise(x, y, seed + uint32_t(octave)) - 1));
        total += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    return sum / total;
}

// A puff of a cloud: a round lobe lit from the upper left like a soft ball.
struct Lobe
{
    float x, y, r;
};

// One cumulus: lobes heaped into a dome on a flat base. Upper lobes are painted
// first, so each lower one covers the shaded underside of those above it; the
// crevices between them are what makes the cloud look puffy.
class Cumulus
{
public:
    Cumulus(float centre, float base, float width, float height, uint32_t seed)
        : centre_(centre), base_(base), width_(width), height_(height),
          stretch_(std::clamp(width / height / 3.5f, 1.0f, 2.2f)),
          clarity_(1 - 0.3f * smoothstep(260, 460, base)), seed_(seed)
    {
        Rng rng(seed);
        peak_ = rng.range(-0.35f, 0.35f);
        // Columns of lobes stacked from the base up to the dome's outline.
        for (float x = centre - width * 0.46f; x < centre + width * 0.46f;) {
            const float r = std::max(6.0f, height * rng.range(0.26f, 0.4f) * (0.55f + 0.45f * profile(x)));
            // Screen y grows downward, so min takes the higher point; the top lobe stands at least
            // 0.3 r above the base.
            const float top = std::min(envelope(x) + r * 0.9f, base - r * 0.3f);
            for (float y = base - r * 0.45f; y > top; y -= r * rng.range(0.9f, 1.2f))
                lobes_.push_back({x + r * rng.range(-0.3f, 0.3f), y, r * rng.range(0.9f, 1.15f)});
            lobes_.push_back({x + r * rng.range(-0.2f, 0.2f), top, r * rng.range(0.75f, 1.0f)});
            x += r * stretch_ * rng.range(0.6f, 1.0f);
        }
        // Ascending y puts the highest lobes first, and the stable sort keeps generation order
        // among equal heights.
        std::stable_sort(lobes_.begin(), lobes_.end(),
                         [](const Lobe& a, const Lobe& b) { return a.y < b.y; });
    }

    void paint(std::vector<Rgb>& canvas, int width, int height) const
    {
        for (const Lobe& lobe : lobes_)
            paintLobe(lobe, canvas, width, height);
    }

private:
    float profile(float x) const
    {
        const float u = 2 * (x - centre_) / width_;
        // v is -1 at the left end, 0 at peak_ and 1 at the right end, so profile is a half-ellipse
        // dome: 1 at the peak and 0 at both ends.
        const float v = u < peak_ ? (u - peak_) / (1 + peak_) : (u - peak_) / (1 - peak_);
        return std::sqrt(std::max(0.0f, 1 - v * v));
    }

    // The highest the cloud reaches above a point of its base; noise raises towers.
    float envelope(float x) const
    {
        const float towers = 0.6f + 0.7f * profile(x) * valueNoise(x / (width_ * 0.3f), 3.5f, seed_ + 3);
        // Towers scale the height by 0.6 to 1.3. The power 0.6 lifts every profile value below 1,
        // so the dome's shoulders stay full.
        return base_ - height_ * std::pow(profile(x), 0.6f) * towers;
    }

    void paintLobe(const Lobe& lobe, std::vector<Rgb>& canvas, int width, int height) const
    {
        const Rgb light{255, 255, 252}, shade{184, 196, 220}, underside{162, 176, 204};
        const float lx = -0.5f, ly = -0.72f, lz = 0.48f;
        // The soft edge is a share of the radius, so every edge fades over a few pixels: radius 15
        // gives 0.4 and radius 40 gives 0.15.
        const float soft = std::clamp(6.0f / lobe.r, 0.15f, 0.4f);
        const float rx = lobe.r * stretch_;
        const int x0 = std::max(0, int(lobe.x - rx * 1.2f)), x1 = std::min(width, int(lobe.x + rx * 1.2f));
        // Rows run down to base + 6 because flatBase reaches zero at base + 4.
        const int y0 = std::max(0, int(lobe.y - lobe.r * 1.2f)), y1 = std::min(height, int(base_ + 6));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const float dx = (float(x) - lobe.x) / rx, dy = (float(y) - lobe.y) / lobe.r;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float fluff = billow(float(x) / 7, float(y) / 7, seed_);
                const float rim = 1 + 0.14f * (valueNoise(dx * 2.5f + lobe.x, dy * 2.5f, seed_ + 7) - 0.5f) +
                                  0.12f * (fluff - 0.6f);
                const float flatBase = smoothstep(base_ + 4, base_ - 6, float(y));
                const float alpha = smoothstep(rim, rim - soft, d) * flatBase * clarity_;
                if (alpha <= 0)
                    continue;
                const float nz = std::sqrt(std::max(0.0f, 1 - d * d));
                // The light vector's length is close to 1, so its dot product with the unit normal
                // runs from about -1 to 1. Adding 0.45 and dividing by 1.45 maps that to about
                // -0.38 to 1.
                const float facing = (dx * lx + dy * ly + nz * lz + 0.45f) / 1.45f;
                const float lit = std::clamp(0.3f + 0.7f * facing + 0.1f * (fluff - 0.6f), 0.0f, 1.0f);
                const float aboveBase =
                    std::clamp((base_ - float(y)) / std::max(10.0f, height_ * 0.4f), 0.0f, 1.0f);
                // Near the base the colour leans to underside. aboveBase reaches 1 at 0.4 of the
                // cloud's height (at least 10 px) above it.
                const Rgb colour = mix(underside, mix(shade, light, lit), 0.45f + 0.55f * aboveBase);
                Rgb& pixel = canvas[size_t(y * width + x)];
                pixel = mix(pixel, colour, alpha);
            }
        }
    }

    std::vector<Lobe> lobes_;
    float centre_, base_, width_, height_;
    float stretch_;  // flat, distant clouds have wide lobes
    float clarity_;  // and are seen through more haze
    float peak_ = 0; // where the dome is highest, -1 to 1 across the base
    uint32_t seed_;
};

std::vector<Rgb> paintSky(int width, int height)
{
    std::vector<Rgb> canvas(size_t(width * height));
    const Rgb zenith{62, 124, 208}, horizon{168, 204, 240};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            canvas[size_t(y * width + x)] =
                mix(zenith, horizon, std::pow(float(y) / float(height - 1), 1.4f));

    // Far, low clouds first, so nearer ones cover them.
    struct Placement
    {
        float centre, base, width, height;
    };
    const std::array<Placement, 11> clouds{{{40, 452, 150, 20},
                                            {610, 446, 130, 20},
                                            {410, 445, 250, 24},
                                            {190, 408, 210, 32},
                                            {505, 392, 190, 38},
                                            {330, 334, 200, 54},
                                            {45, 322, 190, 60},
                                            {610, 262, 210, 72},
                                            {160, 205, 300, 124},
                                            {515, 128, 250, 98},
                                            {320, 46, 130, 30}}};
    uint32_t seed = 17;
    for (const Placement& c : clouds)
        Cumulus(c.centre, c.base, c.width, c.height, seed++ * 101).paint(canvas, width, height);
    return canvas;
}

} // namespace

QImage drawBackground()
{
    const int width = 640, height = 480;
    return quantize(paintSky(width, height), width, height, 65);
}
