#include "platform/glyphbutton.h"
#include "platform/lookandfeel.h"

#include <QApplication>
#include <QFontMetrics>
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
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("released") << false << 0 << false;
    QTest::newRow("pressed moves one pixel right and down") << true << 1 << false;
    // As the form description gives it: by the path of a file.
    QTest::newRow("released, glyph read from its file") << false << 0 << true;
}

void TestGlyphButton::glyphAndCaptionCentredTogether()
{
    QFETCH(bool, pressed);
    QFETCH(int, shift);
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
    button.setDown(pressed);
    const QImage image = button.grab().toImage();

    // The glyph's grey never reaches the screen; the face shows through instead.
    QVERIFY(areaOf(image, glyphGrey, image.rect()).isEmpty());
    const int advance = QFontMetrics(bold).horizontalAdvance(QStringLiteral("Start"));
    const QPoint glyphAt((54 - (18 + 1 + advance)) / 2 + shift, (22 - 16) / 2 + shift);
    QCOMPARE(areaOf(image, Qt::red, image.rect()), redPane.translated(glyphAt));
    QCOMPARE(QColor(image.pixel(glyphAt + QPoint(1, 1))), QColor(0xC0, 0xC0, 0xC0));

    // The caption starts one pixel after the glyph (plus the first letter's bearing).
    const QRect caption = areaOf(image, Qt::black, image.rect().adjusted(3, 3, -4, -4));
    QVERIFY(!caption.isEmpty());
    const int captionStart = glyphAt.x() + 18 + 1;
    QVERIFY2(caption.left() >= captionStart && caption.left() <= captionStart + 1,
             qPrintable(QString::number(caption.left())));
    QVERIFY(caption.right() < captionStart + advance);
}

QTEST_MAIN(TestGlyphButton)
#include "tst_glyphbutton.moc"
