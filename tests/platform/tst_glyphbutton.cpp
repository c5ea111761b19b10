#include "platform/glyphbutton.h"
#include "platform/lookandfeel.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

class TestGlyphButton : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void glyphAndCaptionCentredTogether_data();
    void glyphAndCaptionCentredTogether();
};

namespace {

const QColor glyphGrey(0xBD, 0xBD, 0xBD);
const QRect redPane(4, 3, 10, 9);

// An 18 x 16 glyph like the Start flag: a red pane on the grey that is meant to vanish.
QPixmap flagGlyph()
{
    QImage image(18, 16, QImage::Format_RGB32);
    image.fill(glyphGrey);
    QPainter(&image).fillRect(redPane, Qt::red);
    return QPixmap::fromImage(image);
}

QRect areaOf(const QImage& image, const QColor& colour, const QRect& within)
{
    QRect area;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (QColor(image.pixel(x, y)) == colour)
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

void TestGlyphButton::initTestCase()
{
    LookAndFeel::apply(*qApp);
}

void TestGlyphButton::glyphAndCaptionCentredTogether_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("glyph given as a picture") << false;
    // As the form description gives it: by the path of a file.
    QTest::newRow("glyph read from its file") << true;
}

void TestGlyphButton::glyphAndCaptionCentredTogether()
{
    QFETCH(bool, fromFile);
    GlyphButton button;
    QFont bold = button.font();
    bold.setBold(true);
    button.setFont(bold);
    button.setText(QStringLiteral("Start"));
    QTemporaryDir dir;
    if (fromFile) {
        const QString path = dir.filePath(QStringLiteral("glyph.bmp"));
        QVERIFY(flagGlyph().save(path));
        button.setGlyphSource(path);
        QCOMPARE(button.glyphSource(), path);
        QCOMPARE(button.glyph().size(), QSize(18, 16));
    } else {
        button.setGlyph(flagGlyph());
    }
    button.resize(54, 22);
    const QImage released = button.grab().toImage();
    button.setDown(true);
    const QImage pressed = button.grab().toImage();

    // The glyph's grey never reaches the screen; the face shows through instead.
    QVERIFY(areaOf(released, glyphGrey, released.rect()).isEmpty());
    const QRect pane = areaOf(released, Qt::red, released.rect());
    QCOMPARE(pane.size(), redPane.size());
    const QPoint glyphAt = pane.topLeft() - redPane.topLeft();
    QCOMPARE(QColor(released.pixel(glyphAt + QPoint(1, 1))), QColor(0xC0, 0xC0, 0xC0));
    // Centred in height: three pixels above the 16 of the glyph, three below.
    QCOMPARE(glyphAt.y(), 3);

    // The caption's ink, inside the bevel, which is two pixels wide and black at one edge.
    const QRect inside = released.rect().adjusted(2, 2, -2, -2);
    const QRect caption = areaOf(released, Qt::black, inside);
    QVERIFY(!caption.isEmpty());
    // It starts one pixel after the glyph (plus the first letter's bearing).
    const int captionStart = glyphAt.x() + 18 + 1;
    QVERIFY2(caption.left() >= captionStart && caption.left() <= captionStart + 1,
             qPrintable(QString::number(caption.left())));
    // Glyph and caption are centred together: as much room before the glyph as after the
    // caption's ink, give or take the odd pixel and the last letter's bearing.
    const int roomBefore = glyphAt.x();
    const int roomAfter = released.width() - 1 - caption.right();
    QVERIFY2(std::abs(roomBefore - roomAfter) <= 2,
             qPrintable(QStringLiteral("%1 before, %2 after").arg(roomBefore).arg(roomAfter)));

    // Pressed, glyph and caption move one pixel right and down together.
    QCOMPARE(areaOf(pressed, Qt::red, pressed.rect()), pane.translated(1, 1));
    QCOMPARE(areaOf(pressed, Qt::black, inside), caption.translated(1, 1));
}

QTEST_MAIN(TestGlyphButton)
#include "tst_glyphbutton.moc"
