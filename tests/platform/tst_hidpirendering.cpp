#include "platform/application.h"
#include "platform/glyphbutton.h"
#include "platform/picture.h"

#include <QIcon>
#include <QTest>

// At twice the pixel density every pixel of the pictures must become a block of
// identical pixels: pictures of this period are pixel art and blur badly.
class TestHiDpiRendering : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pictureScalesByWholePixels_data();
    void pictureScalesByWholePixels();
    void charactersDrawnIntoThePictureScaleWithIt();
    void glyphScalesByWholePixels_data();
    void glyphScalesByWholePixels();
    void iconOffersWholePixelEnlargements_data();
    void iconOffersWholePixelEnlargements();
};

namespace {

// The first picture pixel inside region whose block of scale x scale device pixels
// (at offset, in picture pixels) differs from it, or an empty string.
QString firstBlockMismatch(const QImage& picture, const QImage& device, int scale, QPoint offset,
                           const QRegion& region)
{
    for (const QRect& rect : region)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb want = picture.pixel(x, y);
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const QPoint at((x + offset.x()) * scale + dx, (y + offset.y()) * scale + dy);
                        if (device.pixel(at) != want)
                            return QStringLiteral(
                                       "picture pixel (%1, %2) is #%3, device pixel (%4, %5) is #%6")
                                .arg(x)
                                .arg(y)
                                .arg(want & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                .arg(at.x())
                                .arg(at.y())
                                .arg(device.pixel(at) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
                    }
            }
    return {};
}

// What the widget shows of region, at twice the density, on a background no picture has.
QImage renderAtTwice(QWidget& widget, const QRegion& region)
{
    QImage device(widget.size() * 2, QImage::Format_RGB32);
    device.setDevicePixelRatio(2);
    device.fill(Qt::magenta);
    // Rendering starts at the offset given, with the region's top-left corner.
    widget.render(&device, region.boundingRect().topLeft(), region);
    return device;
}

} // namespace

void TestHiDpiRendering::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestHiDpiRendering::pictureScalesByWholePixels_data()
{
    QTest::addColumn<QRegion>("region");
    QTest::newRow("whole picture") << QRegion(0, 0, 640, 480);
    // A repaint of scattered cells clips to a region that is no rectangle, which sends
    // the painter down another drawing path.
    QTest::newRow("scattered cells") << (QRegion(10, 10, 30, 13) + QRegion(100, 57, 9, 40) +
                                         QRegion(300, 200, 50, 13) + QRegion(613, 455, 27, 25));
}

void TestHiDpiRendering::pictureScalesByWholePixels()
{
    QFETCH(QRegion, region);
    Picture picture;
    picture.setSource(QStringLiteral(":/assets/background.bmp"));
    QCOMPARE(picture.size(), QSize(640, 480));

    const QImage device = renderAtTwice(picture, region);
    QCOMPARE(device.size(), QSize(1280, 960));
    const QString mismatch = firstBlockMismatch(picture.image(), device, 2, QPoint(), region);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestHiDpiRendering::charactersDrawnIntoThePictureScaleWithIt()
{
    Picture picture;
    picture.setSource(QStringLiteral(":/assets/background.bmp"));
    picture.textOut(200, 100, QByteArray("W"));
    picture.textOut(210, 106, QByteArray("\xC4"));
    const QRegion cells = QRegion(190, 90, 40, 40);

    const QImage device = renderAtTwice(picture, cells);
    const QString mismatch = firstBlockMismatch(picture.image(), device, 2, QPoint(), cells);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestHiDpiRendering::glyphScalesByWholePixels_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::newRow("released") << false;
    QTest::newRow("pressed") << true;
}

void TestHiDpiRendering::glyphScalesByWholePixels()
{
    QFETCH(bool, pressed);
    const QPixmap glyph(QStringLiteral(":/assets/startglyph.bmp"));
    QCOMPARE(glyph.size(), QSize(18, 16));
    GlyphButton button;
    QFont bold = button.font();
    bold.setBold(true);
    button.setFont(bold);
    button.setText(QStringLiteral("Start"));
    button.setGlyph(glyph);
    button.resize(54, 22);
    button.setDown(pressed);

    // Every opaque glyph pixel; the transparent grey shows the face, as at 96 dpi.
    const QImage source = glyph.toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb transparent = source.pixel(0, source.height() - 1);
    QRegion opaque;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (source.pixel(x, y) != transparent)
                opaque += QRect(x, y, 1, 1);
    QVERIFY(opaque.rectCount() > 0);

    // Where the glyph stands at 96 dpi; at twice the density it stands there too.
    QImage single(button.size(), QImage::Format_RGB32);
    single.fill(Qt::magenta);
    button.render(&single);
    QPoint glyphAt(-1, -1);
    for (int y = 0; y + source.height() <= single.height() && glyphAt.x() < 0; ++y)
        for (int x = 0; x + source.width() <= single.width() && glyphAt.x() < 0; ++x)
            if (firstBlockMismatch(source, single, 1, QPoint(x, y), opaque).isEmpty())
                glyphAt = QPoint(x, y);
    QVERIFY2(glyphAt.x() >= 0, "the glyph is nowhere whole at 96 dpi");

    const QImage device = renderAtTwice(button, button.rect());
    const QString mismatch = firstBlockMismatch(source, device, 2, glyphAt, opaque);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestHiDpiRendering::iconOffersWholePixelEnlargements_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("twice") << 2;
    QTest::newRow("four times") << 4;
}

void TestHiDpiRendering::iconOffersWholePixelEnlargements()
{
    QFETCH(int, scale);
    const QImage original = QImage(QStringLiteral(":/assets/icon.png")).convertToFormat(QImage::Format_RGB32);
    const QSize size = original.size() * scale;
    const QIcon icon = QApplication::windowIcon();
    // The window system is handed every size the icon has, each drawn at one pixel per pixel.
    QVERIFY2(icon.availableSizes().contains(size),
             qPrintable(QStringLiteral("no %1 x %1 icon").arg(size.width())));
    const QImage enlarged = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(enlarged.size(), size);
    const QString mismatch =
        firstBlockMismatch(original, enlarged, scale, QPoint(), QRegion(original.rect()));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

int main(int argc, char** argv)
{
    // Set before the application object exists: Qt reads it once, at start-up.
    qputenv("QT_SCALE_FACTOR", "2");
    Application app(argc, argv);
    TestHiDpiRendering test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpirendering.moc"
