#include "mainwindowfixture.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

// The main window's close handler: the credit box, and nothing else. With no
// application object around, the accepted close hides the window.
class TestMainWindowClose : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { fixture_.tearDown(); }

    void formCloseShowsOnlyTheCreditBox();
    void closingTheWindowShowsTheCreditBoxThenHides();

private:
    MainWindowFixture fixture_;
};

namespace {
const QString creditCaption = u"Wir haben Truxy Boy doch alle gern ;)"_s;
const QString creditText = u"(c) 2000 Truxy Boy & die Korvantis-Bande - www.korvantis.example.org"_s;

void verifyCreditBox(const MessageBoxRequest& box)
{
    QCOMPARE(box.text, creditText);
    QCOMPARE(box.caption, creditCaption);
    QCOMPARE(box.type, 0x00u);
    QVERIFY(!box.blocksOtherWindows);
}
} // namespace

void TestMainWindowClose::initTestCase()
{
    MainWindowFixture::prepareApplication();
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestMainWindowClose::init()
{
    fixture_.setUp();
    fixture_.createForms();
    fixture_.boxes->shown.clear();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void TestMainWindowClose::formCloseShowsOnlyTheCreditBox()
{
    StepCounter = 9;
    bool sawBox = false;
    fixture_.boxes->answer(IDOK, [&] {
        sawBox = true;
        // The program goes on while the box waits: a boot tick still counts.
        Form1->Timer1->tick();
        QCOMPARE(StepCounter, 10);
    });

    Form1->FormClose();

    QVERIFY(sawBox);
    QCOMPARE(fixture_.boxes->shown.size(), 1);
    verifyCreditBox(fixture_.boxes->shown.first());
    // The handler itself closes nothing and stops nothing.
    QVERIFY(Form1->isVisible());
    QVERIFY(Form1->Timer1->enabled());
    QCOMPARE(Form1->windowTitle(), u"Zelvora 2000 Demo"_s);
    QCOMPARE(ScreenCursor::cursor(), crHourGlass);
}

void TestMainWindowClose::closingTheWindowShowsTheCreditBoxThenHides()
{
    bool visibleWhileOpen = false;
    fixture_.boxes->answer(IDOK, [&] { visibleWhileOpen = Form1->isVisible(); });

    Form1->close();
    QTRY_COMPARE_WITH_TIMEOUT(fixture_.boxes->shown.size(), 1, 10000);

    verifyCreditBox(fixture_.boxes->shown.first());
    QVERIFY(visibleWhileOpen);
    QTRY_VERIFY(!Form1->isVisible());
}

QTEST_MAIN(TestMainWindowClose)
#include "tst_mainwindowclose.moc"
