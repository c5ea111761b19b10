/*
 * Reduces a float picture to a palette of a given size. choosePalette runs k-means over every
 * seventh pixel, and wholeColours rounds, sorts and separates the entries. quantize then maps each
 * pixel to its nearest entry, diffusing the rest of the error to neighbours in serpentine order.
 * Every step is deterministic, so the same input gives the same file.
 */
#include "assets/quantize.h"

#include <algorithm>
#include <cmath>

namespace {

float distance(const Rgb& a, const Rgb& b)
{
    // A weighted squared distance: a difference in green counts twice as much as the same
    // difference in red.
    return 2 * (a.r - b.r) * (a.r - b.r) + 4 * (a.g - b.g) * (a.g - b.g) + 3 * (a.b - b.b) * (a.b - b.b);
}

int nearest(const std::vector<Rgb>& palette, const Rgb& c)
{
    // Ties keep the lower index, since only a strictly smaller distance replaces best.
    int best = 0;
    for (int i = 1; i < int(palette.size()); ++i)
        if (distance(palette[size_t(i)], c) < distance(palette[size_t(best)], c))
            best = i;
    return best;
}

// k-means over a regular sample of the picture, started from colours spread along it.
std::vector<Rgb> choosePalette(const std::vector<Rgb>& pixels, int count)
{
    std::vector<Rgb> sample;
    for (size_t i = 0; i < pixels.size(); i += 7)
        sample.push_back(pixels[i]);
    std::vector<Rgb> palette;
    for (int i = 0; i < count; ++i)
        palette.push_back(sample[sample.size() * size_t(i) / size_t(count)]);
    for (int round = 0; round < 30; ++round) {
        std::vector<Rgb> sums(size_t(count), Rgb{0, 0, 0});
        std::vector<int> members(size_t(count), 0);
        for (const Rgb& c : sample) {
            const size_t k = size_t(nearest(palette, c));
            sums[k] = {sums[k].r + c.r, sums[k].g + c.g, sums[k].b + c.b};
            ++members[k];
        }
        for (size_t k = 0; k < size_t(count); ++k) {
            if (members[k] > 0)
                palette[k] = {sums[k].r / members[k], sums[k].g / members[k], sums[k].b / members[k]};
            else
                palette[k] = sample[(k * 7919 + size_t(round) * 104729) % sample.size()];
        }
    }
    return palette;
}

// Palette entries are whole numbers sorted from dark to light, each one different,
// so the file holds exactly the requested number of colours.
std::vector<Rgb> wholeColours(std::vector<Rgb> palette)
{
    for (Rgb& c : palette)
        c = {std::round(c.r), std::round(c.g), std::round(c.b)};
    std::stable_sort(palette.begin(), palette.end(), [](const Rgb& a, const Rgb& b) {
        return 3 * a.r + 6 * a.g + a.b < 3 * b.r + 6 * b.g + b.b;
    });
    // A duplicate has its blue raised by one, wrapping 255 to 0, until it differs from every
    // earlier entry. Two (10,20,30) entries become (10,20,30) and (10,20,31).
    for (size_t i = 1; i < palette.size(); ++i)
        while (std::any_of(palette.begin(), palette.begin() + ptrdiff_t(i), [&](const Rgb& earlier) {
            return earlier.r == palette[i].r && earlier.g == palette[i].g && earlier.b == palette[i].b;
        }))
            palette[i].b = palette[i].b < 255 ? palette[i].b + 1 : 0;
    return palette;
}

} // namespace

// Error diffusion in alternating directions keeps gradients free of bands.
QImage quantize(std::vector<Rgb> pixels, int width, int height, int colours)
{
    const std::vector<Rgb> palette = wholeColours(choosePalette(pixels, colours));
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const Rgb& c : palette)
        table.append(qRgb(int(c.r), int(c.g), int(c.b)));
    image.setColorTable(table);
    // Error lands only inside the picture; rows above never get any, since the scan passes it only
    // ahead and down.
    auto spread = [&](int x, int y, const Rgb& error, float weight) {
        if (x < 0 || x >= width || y >= height)
            return;
        Rgb& p = pixels[size_t(y * width + x)];
        p = {p.r + error.r * weight, p.g + error.g * weight, p.b + error.b * weight};
    };
    for (int y = 0; y < height; ++y) {
        const bool forward = y % 2 == 0;
        const int step = forward ? 1 : -1;
        for (int i = 0; i < width; ++i) {
            const int x = forward ? i : width - 1 - i;
            const Rgb wanted = pixels[size_t(y * width + x)];
            const int k = nearest(palette, wanted);
            image.setPixel(x, y, uint(k));
            const Rgb& got = palette[size_t(k)];
            // Passing on slightly less than the whole error stops stray specks after edges.
            const Rgb error{(wanted.r - got.r) * 0.85f, (wanted.g - got.g) * 0.85f,
                            (wanted.b - got.b) * 0.85f};
            // Example: wanted red 100 against palette red 90 gives an error of 8.5, of which about
            // 3.7 goes to the next pixel in the scan.
            spread(x + step, y, error, 7.0f / 16);
            spread(x - step, y + 1, error, 3.0f / 16);
            spread(x, y + 1, error, 5.0f / 16);
            spread(x + step, y + 1, error, 1.0f / 16);
        }
    }
    return image;
}
