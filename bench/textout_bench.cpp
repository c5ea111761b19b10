// Times one press of Start's drawing: 200 one-character texts into the background
// picture through Picture::textOut, against the same 200 cells filled and lettered
// with one plain QPainter on a plain image. Prints the medians and their ratio.
#include "mainwindow/randomsource.h"
#include "platform/lookandfeel.h"
#include "platform/picture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Matches the 200 characters one press of Start draws.
constexpr int characterCount = 200;
constexpr int repetitions = 200;

struct Cell
{
    int x;
    int y;
    // Held as char so QByteArray(1, code) is one byte for every code, 0 included.
    char code;
};

// The cells a first press of Start draws, from the program's own random source.
std::vector<Cell> firstPressCells()
{
    // A fresh source starts at seed 0, as the program's own does at its first press, since only
    // crash ticks reseed it.
    RandomSource random;
    std::vector<Cell> cells;
    for (int i = 0; i < characterCount; ++i) {
        const RandomSource::ScatteredCharacter character = random.nextScatteredCharacter();
        cells.push_back({character.x, character.y, static_cast<char>(character.code)});
    }
    return cells;
}

// Times each call on its own and returns the element at index repetitions / 2 after nth_element:
// with 200 runs the 101st smallest, so a few slow runs do not move the result.
template <class Draw> double medianMilliseconds(Draw draw)
{
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < repetitions; ++i) {
        clock.start();
        draw();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::nth_element(times.begin(), times.begin() + repetitions / 2, times.end());
    return times[repetitions / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    LookAndFeel::apply(app);
    const std::vector<Cell> cells = firstPressCells();

    Picture picture;
    picture.setSource(QStringLiteral(":/assets/background.bmp"));
    if (picture.image().isNull()) {
        std::fprintf(stderr, "background picture not found in the resources\n");
        return 1;
    }
    // Every repetition letters into the same picture, over the characters left by the runs before
    // it.
    const double program = medianMilliseconds([&] {
        for (const Cell& cell : cells)
            picture.textOut(cell.x, cell.y, QByteArray(1, cell.code));
    });

    // A detached copy, so the QPainter baseline never touches the program's picture.
    QImage plain = picture.image().copy();
    const QFont font = LookAndFeel::standardFont();
    const QFontMetrics metrics(font);
    // Each byte is decoded once here, outside the timed loop, so only filling and lettering are
    // timed.
    QStringDecoder decode("windows-1252");
    std::vector<QString> texts;
    for (const Cell& cell : cells)
        texts.push_back(decode(QByteArray(1, cell.code)));
    const double baseline = medianMilliseconds([&] {
        QPainter painter(&plain);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Each cell is the text's advance wide and one line high; drawText takes a baseline,
            // so ascent is added to put the text's top at the cell's top.
            const QRect rect(cells[i].x, cells[i].y, metrics.horizontalAdvance(texts[i]), metrics.height());
            painter.fillRect(rect, Qt::white);
            painter.drawText(cells[i].x, cells[i].y + metrics.ascent(), texts[i]);
        }
    });

    std::printf("200 characters via Picture::textOut: %.3f ms (median of %d)\n", program, repetitions);
    std::printf("200 characters via one plain QPainter: %.3f ms\n", baseline);
    // A ratio above 1 means textOut is slower; the 2 ms target is judged on the program's median
    // alone.
    std::printf("ratio: %.2fx; target < 2 ms: %s\n", program / baseline, program < 2.0 ? "met" : "missed");
    return 0;
}
