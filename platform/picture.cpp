#include "platform/picture.h"

#include "platform/codepage.h"
#include "platform/imagefile.h"
#include "platform/lookandfeel.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

namespace {

// The face's own glyphs for a text, one per character, with whole-pixel advances.
// Qt's text layout would drop control characters and substitute other fonts for
// codes the face lacks; drawing the face's glyphs directly keeps every character,
// showing the face's missing-glyph box where it has nothing else.
struct GlyphLine
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    int width = 0;
};

GlyphLine layOut(const QRawFont& face, const QString& text)
{
    const quint32 missingGlyph = 0;
    GlyphLine line;
    for (const QChar character : text) {
        quint32 glyph = face.glyphIndexesForString(QString(character)).value(0, missingGlyph);
        int advance = qRound(face.advancesForGlyphIndexes({glyph}).value(0).x());
        if (advance <= 0) {
            // A glyph without width would leave an empty cell.
            glyph = missingGlyph;
            advance = qRound(face.advancesForGlyphIndexes({glyph}).value(0).x());
        }
        line.glyphs.append(glyph);
        line.positions.append(QPointF(line.width, 0));
        line.width += advance;
    }
    return line;
}

} // namespace

Picture::Picture(QWidget* parent) : QWidget(parent) {}

void Picture::setSource(const QString& path)
{
    source_ = path;
    // Kept as the file holds it: the full-colour copy is made on first use, after start-up.
    image_ = readImageFile(path);
    setFixedSize(image_.size());
    update();
}

void Picture::makeDrawable()
{
    // A format QPainter can paint into, whatever the file's depth, and one it draws on
    // screen without converting the whole picture at every paint.
    if (!image_.isNull() && image_.format() != QImage::Format_RGB32)
        image_.convertTo(QImage::Format_RGB32);
}

void Picture::textOut(int x, int y, const QByteArray& text)
{
    if (image_.isNull() || text.isEmpty())
        return;
    makeDrawable();
    const QFont font = LookAndFeel::standardFont();
    const QFontMetrics metrics(font);
    const QRawFont face = QRawFont::fromFont(font);
    GlyphLine line = layOut(face, cp1252ToUnicode(text));

    const int baseline = y + metrics.ascent();
    for (QPointF& position : line.positions)
        position += QPointF(x, baseline);
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes(line.glyphs);
    run.setPositions(line.positions);

    // Glyph runs have no background of their own, so the cell is filled first; strokes
    // that overhang it are cut off, so nothing outside the cell changes.
    const QRect cell(x, y, line.width, metrics.height());
    QPainter painter(&image_);
    painter.setClipRect(cell);
    painter.fillRect(cell, Qt::white);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.end();
    // The whole picture, not the cell: a press of Start draws 200 cells, and presses
    // resumed back to back from nested boxes would pile thousands of small rectangles
    // into one repaint region before anything is painted.
    update();
}

void Picture::paintEvent(QPaintEvent*)
{
    makeDrawable();
    QPainter painter(this);
    // On a denser screen every picture pixel becomes a block of whole pixels, as the
    // pixel art was drawn; a smoothing painter would blur the clouds' edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(0, 0, image_);
}
