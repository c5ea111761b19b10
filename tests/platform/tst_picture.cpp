/*
 * Checks a Picture widget that loads a bitmap file as its image and draws single-byte text into it
 * with textOut. initTestCase writes a plain-coloured bitmap into a temporary directory. Each test
 * loads it with setSource, keeps copies of image() before and after drawing, and uses changedArea
 * to find the cell the text touched. That cell must be pure black and white. Where the test data
 * gives a reference string, it must also match, pixel for pixel, what QPainter draws for that
 * string in LookAndFeel's standard font.
 */
#include "platform/lookandfeel.h"
#include "platform/picture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

// Drawing characters into the picture, the way the crash scatters them over the sky.
class TestPicture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sizesItselfToThePicture_data();
    void sizesItselfToThePicture();
    void drawsEveryCodeOnAWhiteCell_data();
    void drawsEveryCodeOnAWhiteCell();

private:
    // Lives as long as the test object, so the bitmaps written into it stay readable by every
    // test.
    QTemporaryDir dir_;
    QString source_;
    QImage sky_;
};

namespace {

const QColor skyColour(0x87, 0xCE, 0xEB);

// Bounding box of every pixel that differs, built by uniting 1×1 rectangles; an empty QRect when
// nothing changed. For example, differences at (3,4) and (5,6) give QRect(3,4,3,3). Both images
// are read over the size of before.
QRect changedArea(const QImage& before, const QImage& after)
{
    QRect area;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

// What Qt's own text drawing makes of the text on a white line of the standard face.
QImage referenceCell(const QString& text)
{
    const QFont font = LookAndFeel::standardFont();
    const QFontMetrics metrics(font);
    // The width is the text's advance and the height is the font's line height, with the baseline
    // at the ascent, so the image can equal the copied cell in size as well as content.
    QImage cell(metrics.horizontalAdvance(text), metrics.height(), QImage::Format_RGB32);
    cell.fill(Qt::white);
    QPainter painter(&cell);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(0, metrics.ascent(), text);
    return cell;
}

} // namespace

void TestPicture::initTestCase()
{
    // Applied before anything is drawn, so the widget and referenceCell use the same standard
    // font.
    LookAndFeel::apply(*qApp);
    QVERIFY(dir_.isValid());
    // A sky without white or black, so every pixel of a cell shows up as a change.
    sky_ = QImage(120, 40, QImage::Format_RGB32);
    sky_.fill(skyColour);
    source_ = dir_.filePath(QStringLiteral("sky.bmp"));
    QVERIFY(sky_.save(source_));
}

void TestPicture::sizesItselfToThePicture_data()
{
    QTest::addColumn<QImage::Format>("depth");
    QTest::newRow("24-bit file") << QImage::Format_RGB32;
    // As the real sky is stored: its full-colour copy is only made once it is needed.
    QTest::newRow("8-bit file with a palette") << QImage::Format_Indexed8;
}

void TestPicture::sizesItselfToThePicture()
{
    QFETCH(QImage::Format, depth);
    const QString source =
        depth == QImage::Format_RGB32 ? source_ : dir_.filePath(QStringLiteral("sky8.bmp"));
    if (depth != QImage::Format_RGB32)
        QVERIFY(sky_.convertToFormat(depth).save(source));

    Picture picture;
    // A size unlike the bitmap's, so the compare below shows that setSource resizes the widget.
    picture.resize(10, 10);
    picture.setSource(source);
    QCOMPARE(picture.size(), QSize(120, 40));
    QCOMPARE(picture.image().convertToFormat(QImage::Format_RGB32), sky_);
    QCOMPARE(picture.grab().toImage().convertToFormat(QImage::Format_RGB32), sky_);
    picture.textOut(3, 4, "A");
    QCOMPARE(changedArea(sky_, picture.image()).topLeft(), QPoint(3, 4));
    // The widget's rendering must follow the drawn image, not the file as it was loaded.
    QCOMPARE(picture.grab().toImage().convertToFormat(QImage::Format_RGB32), picture.image());
}

void TestPicture::drawsEveryCodeOnAWhiteCell_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QPoint>("point");
    // What Qt's text drawing must show for the code; empty where it would drop it.
    QTest::addColumn<QString>("reference");
    QTest::newRow("code 0") << 0x00 << QPoint(5, 3) << QString();
    QTest::newRow("A") << 0x41 << QPoint(30, 10) << QStringLiteral("A");
    QTest::newRow("euro sign") << 0x80 << QPoint(60, 20) << QStringLiteral("€");
    QTest::newRow("undefined code 0x81") << 0x81 << QPoint(80, 5) << QString();
    QTest::newRow("y with diaeresis") << 0xFF << QPoint(100, 25) << QStringLiteral("ÿ");
}

void TestPicture::drawsEveryCodeOnAWhiteCell()
{
    QFETCH(int, code);
    QFETCH(QPoint, point);
    QFETCH(QString, reference);

    Picture picture;
    picture.setSource(source_);
    const QImage before = picture.image();
    // One raw byte, so each code reaches textOut unchanged, code 0 included.
    picture.textOut(point.x(), point.y(), QByteArray(1, static_cast<char>(code)));
    const QImage after = picture.image();

    const QRect cell = changedArea(before, after);
    QCOMPARE(cell.topLeft(), point);
    QCOMPARE(cell.height(), 13);
    QVERIFY(cell.width() > 0);
    int black = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor colour(after.pixel(x, y));
            QVERIFY2(colour == Qt::white || colour == Qt::black, qPrintable(colour.name()));
            black += colour == Qt::black;
        }
    }
    QVERIFY(black > 0);

    // Rows without a reference, code 0 and 0x81, are checked only for a black-and-white cell with
    // some black in it.
    if (!reference.isEmpty())
        QCOMPARE(after.copy(cell), referenceCell(reference));
}

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
