#include "platform/accessibility.h"
#include "platform/captionpanel.h"
#include "platform/lookandfeel.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>

class TestCaptionPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void captionIsCentredOnTheWholePanel_data();
    void captionIsCentredOnTheWholePanel();
    void wideCaptionIsCutAtBothEnds();
    void isNoTabStop();
    void captionHeardAsNameOrDescription_data();
    void captionHeardAsNameOrDescription();
};

namespace {

const QString longCaption =
    QStringLiteral("Start wurde gedrückt! So ein Mist! Dieses Feature wurde noch nicht "
                   "integriert! Das zieht Fehler nach sich!");

QImage render(const QString& caption, QSize size)
{
    CaptionPanel panel;
    panel.setCaption(caption);
    panel.resize(size);
    return panel.grab().toImage();
}

bool isInk(QRgb pixel)
{
    return QColor(pixel) == Qt::black;
}

} // namespace

void TestCaptionPanel::initTestCase()
{
    LookAndFeel::apply(*qApp);
    installAccessibility();
}

void TestCaptionPanel::captionIsCentredOnTheWholePanel_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::newRow("short caption") << QStringLiteral("KI Info") << QSize(200, 28);
    QTest::newRow("short caption, odd size") << QStringLiteral("Hallo Welt") << QSize(131, 23);
    QTest::newRow("caption wider than the panel") << longCaption << QSize(300, 28);
}

// Centred means: the same caption on a panel larger by (dx, dy) appears shifted by
// half of that, and nothing of it is lost or added inside the smaller panel.
void TestCaptionPanel::captionIsCentredOnTheWholePanel()
{
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    // Same parity, so that half the difference is a whole number of pixels.
    const QSize larger(1200 + size.width() % 2, size.height() + 20);
    const QImage small = render(caption, size);
    const QImage wide = render(caption, larger);
    const QPoint shift((larger.width() - size.width()) / 2, (larger.height() - size.height()) / 2);

    int ink = 0;
    for (int y = 1; y < size.height() - 1; ++y) {
        for (int x = 1; x < size.width() - 1; ++x) {
            QCOMPARE(isInk(small.pixel(x, y)), isInk(wide.pixel(x + shift.x(), y + shift.y())));
            ink += isInk(small.pixel(x, y));
        }
    }
    QVERIFY(ink > 0);
}

void TestCaptionPanel::wideCaptionIsCutAtBothEnds()
{
    const QImage image = render(longCaption, QSize(300, 28));
    auto inkInColumns = [&](int from, int to) {
        int ink = 0;
        for (int x = from; x <= to; ++x)
            for (int y = 0; y < image.height(); ++y)
                ink += isInk(image.pixel(x, y));
        return ink;
    };
    QVERIFY(inkInColumns(1, 6) > 0);
    QVERIFY(inkInColumns(300 - 7, 300 - 2) > 0);
    // The raised bevel stays whole: white top and left, dark grey bottom and right.
    for (int y = 0; y < 27; ++y) {
        QCOMPARE(QColor(image.pixel(0, y)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(299, y + 1)), QColor(0x80, 0x80, 0x80));
    }
    QCOMPARE(QColor(image.pixel(150, 0)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(150, 27)), QColor(0x80, 0x80, 0x80));
}

// Neither Tab nor a click gives the panel the keyboard: it goes from the button before
// it straight to the one after, and a click leaves it where it was.
void TestCaptionPanel::isNoTabStop()
{
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("Vorher"), &window);
    auto* panel = new CaptionPanel(&window);
    auto* after = new QPushButton(QStringLiteral("Nachher"), &window);
    panel->setGeometry(0, 30, 100, 20);
    after->move(0, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());

    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(after->hasFocus());
    QTest::mouseClick(panel, Qt::LeftButton);
    QVERIFY(after->hasFocus());
    QVERIFY(!panel->hasFocus());
}

void TestCaptionPanel::captionHeardAsNameOrDescription_data()
{
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("accessibleDescription");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    const QString caption = QStringLiteral("Start wurde gedrückt!");
    QTest::newRow("unnamed: the caption is the name") << QString() << QString() << caption << QString();
    QTest::newRow("named for what it plays: the caption is the description")
        << QStringLiteral("Taskleiste") << QString() << QStringLiteral("Taskleiste") << caption;
    QTest::newRow("named and described: the caption adds nothing")
        << QStringLiteral("Taskleiste") << QStringLiteral("Leiste") << QStringLiteral("Taskleiste")
        << QStringLiteral("Leiste");
}

// What a screen reader hears of the panel; the end-to-end test hears it change.
void TestCaptionPanel::captionHeardAsNameOrDescription()
{
    QFETCH(QString, accessibleName);
    QFETCH(QString, accessibleDescription);
    QFETCH(QString, name);
    QFETCH(QString, description);
    CaptionPanel panel;
    panel.setAccessibleName(accessibleName);
    panel.setAccessibleDescription(accessibleDescription);
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(&panel);
    QCOMPARE(heard->role(), QAccessible::Pane);

    panel.setCaption(QStringLiteral("Start wurde gedrückt!"));
    QCOMPARE(heard->text(QAccessible::Name), name);
    QCOMPARE(heard->text(QAccessible::Description), description);
}

QTEST_MAIN(TestCaptionPanel)
#include "tst_captionpanel.moc"
