#include "platform/autosizelabel.h"
#include "platform/lookandfeel.h"

#include <QApplication>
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

namespace {

enum Route { OwnSetText, Property, ThroughQLabel };

void setTextBy(Route route, AutoSizeLabel& label, const QString& text)
{
    switch (route) {
    case OwnSetText:
        label.setText(text);
        break;
    case Property:
        label.setProperty("text", text);
        break;
    case ThroughQLabel:
        static_cast<QLabel&>(label).setText(text);
        break;
    }
}

// The columns that hold ink of the dark text on a widget's grab.
std::pair<int, int> inkColumns(QWidget& widget)
{
    const QImage image = widget.grab().toImage();
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// Why the label does not fit its text, or nothing: it is one line of the face high,
// its top-left corner stays, and it is as wide as its text: the whole ink of a label
// wide enough for anything shows, and the last letter's ink ends at the right edge,
// give or take its bearing.
QString misfit(AutoSizeLabel& label)
{
    if (label.pos() != QPoint(8, 32) || label.height() != 13)
        return QStringLiteral("placed at %1,%2, %3 high").arg(label.x()).arg(label.y()).arg(label.height());
    QLabel wide(label.text());
    wide.setFont(label.font());
    wide.resize(400, 13);
    const auto [wideLeft, wideRight] = inkColumns(wide);
    const auto [left, right] = inkColumns(label);
    if (left != wideLeft || right != wideRight || right < label.width() - 3)
        return QStringLiteral("ink in columns %1-%2 of %3, unclipped %4-%5")
            .arg(left)
            .arg(right)
            .arg(label.width())
            .arg(wideLeft)
            .arg(wideRight);
    return {};
}

} // namespace

void TestAutoSizeLabel::sizesToEachTextInPlace_data()
{
    QTest::addColumn<int>("route");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    const std::pair<Route, const char*> routes[] = {
        {OwnSetText, "setText"}, {Property, "text property"}, {ThroughQLabel, "QLabel's setText"}};
    for (const auto& [route, name] : routes) {
        QTest::addRow("grows, %s", name) << int(route) << QStringLiteral("Stimmung: -32")
                                         << QStringLiteral("Stimmung: Unendlich schlecht");
        QTest::addRow("shrinks, %s", name)
            << int(route) << QStringLiteral("Fehler pro Sekunde: 22") << QStringLiteral("Hunger: Sehr");
        QTest::addRow("umlauts, %s", name)
            << int(route) << QStringLiteral("Speicher frei: 0000") << QStringLiteral("Grüße: äöü");
    }
}

void TestAutoSizeLabel::sizesToEachTextInPlace()
{
    QFETCH(int, route);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QWidget parent;
    parent.resize(400, 100);
    AutoSizeLabel label(&parent);
    label.move(8, 32);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    for (const QString& text : {first, second}) {
        setTextBy(Route(route), label, text);
        // QLabel's own setText leaves the label a layout request to catch up with.
        if (route == ThroughQLabel)
            QTRY_VERIFY2(misfit(label).isEmpty(), qPrintable(misfit(label)));
        else
            QVERIFY2(misfit(label).isEmpty(), qPrintable(misfit(label)));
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
