#include "platform/lookandfeel.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

class TestLookAndFeel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void standardFaceHasThirteenPixelLines_data();
    void standardFaceHasThirteenPixelLines();
    void buttonsAreClassicGreyWithBevels();
    void captionTooWideIsTightenedNotCut();
};

void TestLookAndFeel::initTestCase()
{
    LookAndFeel::apply(*qApp);
}

void TestLookAndFeel::standardFaceHasThirteenPixelLines_data()
{
    QTest::addColumn<bool>("bold");
    QTest::newRow("regular") << false;
    QTest::newRow("bold") << true;
}

void TestLookAndFeel::standardFaceHasThirteenPixelLines()
{
    QFETCH(bool, bold);
    QFont font = QApplication::font();
    font.setBold(bold);
    // The face must really be installed; a substitute would change every layout.
    QVERIFY2(QFontInfo(font).family().contains(QStringLiteral("DejaVu Sans Condensed")),
             qPrintable(QFontInfo(font).family()));
    QCOMPARE(QFontInfo(font).pixelSize(), 11);
    QCOMPARE(QFontMetrics(font).height(), 13);
}

void TestLookAndFeel::buttonsAreClassicGreyWithBevels()
{
    QPushButton button;
    button.resize(60, 24);
    const QImage image = button.grab().toImage();
    // Face grey; a white top and left edge, a black and dark grey bottom and right edge.
    QCOMPARE(QColor(image.pixel(30, 12)), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(QColor(image.pixel(0, 12)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(30, 0)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(59, 12)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(58, 12)), QColor(0x80, 0x80, 0x80));
    QCOMPARE(QColor(image.pixel(30, 23)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(30, 22)), QColor(0x80, 0x80, 0x80));
}

// The error dialog's "Registry neu schreiben" is wider in our face than its button's
// face; the label is drawn here without the button's clipping, to see all of it.
void TestLookAndFeel::captionTooWideIsTightenedNotCut()
{
    QPushButton button(QStringLiteral("Registry neu schreiben"));
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.rect = QRect(40, 0, 109, 25); // a 113-pixel button less its bevels
    QVERIFY(option.fontMetrics.horizontalAdvance(option.text) > option.rect.width());

    QImage image(200, 25, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    button.style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, &button);
    painter.end();

    int first = image.width(), last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (QColor(image.pixel(x, y)) == QColor(Qt::black)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    // A caption cut by the rectangle would run up to both of its edges.
    QVERIFY2(first > option.rect.left() && last < option.rect.right(),
             qPrintable(QStringLiteral("caption spans %1..%2").arg(first).arg(last)));
    QVERIFY(last - first > option.rect.width() - 8); // tightened, not shrunk to nothing
}

QTEST_MAIN(TestLookAndFeel)
#include "tst_lookandfeel.moc"
