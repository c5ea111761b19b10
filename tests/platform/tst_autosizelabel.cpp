#include "platform/autosizelabel.h"
#include "platform/lookandfeel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

class TestAutoSizeLabel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sizesToEachTextInPlace_data();
    void sizesToEachTextInPlace();
    void isDrawnOnItsParent();
};

void TestAutoSizeLabel::initTestCase()
{
    LookAndFeel::apply(*qApp);
}

void TestAutoSizeLabel::sizesToEachTextInPlace_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("grows") << QStringLiteral("Stimmung: -32")
                           << QStringLiteral("Stimmung: Unendlich schlecht");
    QTest::newRow("shrinks") << QStringLiteral("Fehler pro Sekunde: 22") << QStringLiteral("Hunger: Sehr");
    QTest::newRow("umlauts") << QStringLiteral("Speicher frei: 0000") << QStringLiteral("Grüße: äöü");
}

void TestAutoSizeLabel::sizesToEachTextInPlace()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QWidget parent;
    AutoSizeLabel label(&parent);
    label.move(8, 32);
    const QFontMetrics metrics(label.font());

    for (const QString& text : {first, second}) {
        label.setText(text);
        QCOMPARE(label.geometry(), QRect(8, 32, metrics.horizontalAdvance(text), 13));
    }
}

void TestAutoSizeLabel::isDrawnOnItsParent()
{
    QWidget parent;
    parent.resize(100, 30);
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, Qt::red);
    parent.setPalette(palette);
    AutoSizeLabel label(&parent);
    label.move(5, 5);
    label.setText(QStringLiteral("-"));

    const QImage image = parent.grab().toImage();
    const QRect area = label.geometry();
    int red = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            red += QColor(image.pixel(x, y)) == Qt::red;
    // A dash covers only a few pixels; the rest of the label shows the parent.
    QVERIFY2(red > area.width() * area.height() / 2, qPrintable(QString::number(red)));
}

QTEST_MAIN(TestAutoSizeLabel)
#include "tst_autosizelabel.moc"
