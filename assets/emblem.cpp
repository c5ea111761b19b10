#include "assets/emblem.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct FlagColours
{
    uint outline, topLeft, topRight, bottomLeft, bottomRight;
};

// One full sine swing across the cloth, in pixels of lift. The phase starts it low
// at the pole, so the cloth bulges up in the first half and dips at the free end.
struct Wave
{
    float amplitude, phase = -0.7854f;
};

// The maker's emblem: four panes in a black frame, each column lifted or lowered
// along a sine so the cloth seems to wave.
void drawFlag(QImage& image, int left, int top, int columns, int rows, Wave wave, const FlagColours& c)
{
    for (int col = 0; col < columns; ++col) {
        const float along = 6.2832f * float(col) / float(columns - 1);
        const int lift = int(std::lround(wave.amplitude * std::sin(along + wave.phase)));
        for (int row = 0; row < rows; ++row) {
            const bool edge = col == 0 || col == columns - 1 || row == 0 || row == rows - 1;
            const bool cross = row == rows / 2 || col == columns / 2;
            const bool upper = row < rows / 2, leftHalf = col < columns / 2;
            const uint colour = edge || cross ? c.outline
                                : upper       ? (leftHalf ? c.topLeft : c.topRight)
                                              : (leftHalf ? c.bottomLeft : c.bottomRight);
            image.setPixel(left + col, top + row - lift, colour);
        }
    }
}

struct Dash
{
    int x, y, length;
    uint colour;
};

void drawDashes(QImage& image, const std::vector<Dash>& dashes)
{
    for (const Dash& d : dashes)
        for (int i = 0; i < d.length; ++i)
            image.setPixel(d.x + i, d.y, d.colour);
}

// Capitals three pixels wide and five high ('I' one wide). "KORVANTIS" needs all 32
// columns of the icon, so K and O stand without a gap: only their corners meet.
struct Letter
{
    char name;
    std::array<const char*, 5> rows;
};
const std::array<Letter, 12> letters{{{'A', {".#.", "#.#", "###", "#.#", "#.#"}},
                                      {'E', {"###", "#..", "##.", "#..", "###"}},
                                      {'I', {"#", "#", "#", "#", "#"}},
                                      {'K', {"#.#", "##.", "#..", "##.", "#.#"}},
                                      {'L', {"#..", "#..", "#..", "#..", "###"}},
                                      {'N', {"#.#", "###", "###", "#.#", "#.#"}},
                                      {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
                                      {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
                                      {'S', {".##", "#..", ".#.", "..#", "##."}},
                                      {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
                                      {'V', {"#.#", "#.#", "#.#", ".#.", ".#."}},
                                      {'Z', {"###", "..#", ".#.", "#..", "###"}}}};

const Letter& letter(char name)
{
    for (const Letter& l : letters)
        if (l.name == name)
            return l;
    std::fprintf(stderr, "no pixel letter for '%c'\n", name);
    std::abort();
}

int letterWidth(char name)
{
    return int(std::strlen(letter(name).rows[0]));
}

int gapAfter(const char* text)
{
    return text[0] == 'K' && text[1] == 'O' ? 0 : 1;
}

int textWidth(const char* text)
{
    int width = 0;
    for (const char* p = text; *p; ++p)
        width += letterWidth(*p) + (p[1] ? gapAfter(p) : 0);
    return width;
}

// Centred on the row; odd leftovers go to the right.
void drawText(QImage& image, int top, const char* text, uint colour)
{
    int x = (image.width() - textWidth(text)) / 2;
    for (const char* p = text; *p; ++p) {
        const Letter& l = letter(*p);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; l.rows[size_t(row)][col]; ++col)
                if (l.rows[size_t(row)][col] == '#')
                    image.setPixel(x + col, top + row, colour);
        x += letterWidth(*p) + gapAfter(p);
    }
}

} // namespace

QImage drawGlyph()
{
    enum : uint { Grey, Black, Red, Green, Blue, Yellow };
    QImage image(18, 16, QImage::Format_Indexed8);
    QList<QRgb> table{qRgb(0xBD, 0xBD, 0xBD), qRgb(0, 0, 0),    qRgb(0xFF, 0, 0),
                      qRgb(0, 0xFF, 0),       qRgb(0, 0, 0xFF), qRgb(0xFF, 0xFF, 0)};
    // A full 256-colour table; the unused entries are a grey ramp that repeats no
    // used colour, so the transparent grey stays unique.
    for (int level = 1; table.size() < 256; ++level)
        if (level != 0xBD)
            table.append(qRgb(level, level, level));
    image.setColorTable(table);
    image.fill(Grey);
    drawFlag(image, 5, 1, 13, 13, {1.4f}, {Black, Red, Green, Blue, Yellow});
    drawDashes(image, {{1, 3, 3, Black}, {0, 6, 4, Red}, {0, 9, 4, Blue}, {1, 12, 3, Black}});
    return image;
}

QImage drawIcon()
{
    // The sixteen colours of the classic display adapter, in their usual order.
    enum : uint {
        Black,
        Maroon,
        DarkGreen,
        Olive,
        Navy,
        Purple,
        Teal,
        Silver,
        Grey,
        Red,
        Lime,
        Yellow,
        Blue
    };
    const QList<QRgb> table{qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    QImage image(32, 32, QImage::Format_Indexed8);
    image.setColorTable(table);
    image.fill(Silver);
    // A grey copy one pixel down and right is the flag's shadow.
    drawFlag(image, 10, 3, 21, 15, {1.6f}, {Grey, Grey, Grey, Grey, Grey});
    drawFlag(image, 9, 2, 21, 15, {1.6f}, {Black, Red, DarkGreen, Blue, Yellow});
    drawDashes(image, {{2, 3, 5, Black}, {0, 7, 6, Red}, {1, 11, 6, Blue}, {3, 15, 4, Black}});
    drawText(image, 20, "KORVANTIS", Navy);
    drawText(image, 26, "ZELVORA", Black);
    return image;
}
