/*
 * Checks that LookAndFeel::apply gives the application its standard face and classic button
 * rendering. initTestCase applies the look once to the whole application, so later tests read the
 * resulting default font and widget style. The font test runs twice through its data table, once
 * regular and once bold. The button test renders a button that is never shown and samples single
 * pixels.
 */
#include "platform/lookandfeel.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

class TestLookAndFeel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void standardFaceHasThirteenPixelLines_data();
    void standardFaceHasThirteenPixelLines();
    void buttonsAreClassicGreyWithBevels();
};

void TestLookAndFeel::initTestCase()
{
    // This runs before the other slots, and both of them read the font and style that apply sets
    // on the application.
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
    // The bold row checks that the weight keeps the same 11-pixel size and 13-pixel line height as
    // the regular face.
    QCOMPARE(QFontInfo(font).pixelSize(), 11);
    QCOMPARE(QFontMetrics(font).height(), 13);
}

void TestLookAndFeel::buttonsAreClassicGreyWithBevels()
{
    QPushButton button;
    // At 60 by 24 the right edge is x=59 and the bottom edge is y=23. The sample at (30, 12) lies
    // on the face, away from both bevels.
    button.resize(60, 24);
    const QImage image = button.grab().toImage();
    // Face grey; a white top and left edge, a black and dark grey bottom and right edge.
    QCOMPARE(QColor(image.pixel(30, 12)), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(QColor(image.pixel(0, 12)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(30, 0)), QColor(Qt::white));
    // The outermost column and row (59 and 23) are black, and the ones just inside (58 and 22) are
    // dark grey, which makes a two-pixel shadow.
    QCOMPARE(QColor(image.pixel(59, 12)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(58, 12)), QColor(0x80, 0x80, 0x80));
    QCOMPARE(QColor(image.pixel(30, 23)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(30, 22)), QColor(0x80, 0x80, 0x80));
}

QTEST_MAIN(TestLookAndFeel)
#include "tst_lookandfeel.moc"
