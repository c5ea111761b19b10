/*
 * Checks start-up of Form1 and Form2: the welcome box during Form1's creation, the hourglass and
 * Timer1 that follow, and what each Timer1 tick does to the status line, the info box and the
 * cursor, depending on the shared StepCounter. Ticks are called directly with StepCounter set
 * beforehand, so each row tests one step without the steps before it. Step 52 shows Form2 modally
 * from inside the tick, so its tests run their checks from a zero timer that fires inside that
 * wait and close the dialog so the tick can return. The fixture restores counter, clock, timer
 * limit and cursor after each test.
 */
#include "tests/mainwindow/mainwindowfixture.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <limits>

using namespace Qt::StringLiterals;

// The boot sequence on the real forms: the creation handler, then ticks of Timer1
// delivered directly with the counter set beforehand.
class TestBootSequence : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { MainWindowFixture::prepareApplication(); }
    void init() { fixture_.setUp(); }
    void cleanup() { fixture_.tearDown(); }

    void welcomeBoxThenHourglassThenTimer_data();
    void welcomeBoxThenHourglassThenTimer();
    void noTimerLeftForTheBootSequence();
    void timeline_data();
    void timeline();
    void step52ShowsTheDialogModally();
    void step52RetestsTheCounterAfterTheDialog_data();
    void step52RetestsTheCounterAfterTheDialog();
    void overflowAtTheLimit();

private:
    MainWindowFixture fixture_;
};

namespace {
// This is the status line's text until a step changes it; rows where a tick changes nothing expect
// it still in place.
const QString initialCaption = u"Zelvora wird geladen...Bitte haben Sie etwas Geduld"_s;
const QString instabilityCaption = u"Error: System ist instabil, virtuelle Zelvora 2000 KI beleidigt!"_s;
const QString loadedAnywayCaption = u"Zelvora trotzdem geladen (was ein Glück)"_s;
} // namespace

void TestBootSequence::welcomeBoxThenHourglassThenTimer_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Abort") << int(IDABORT);
    QTest::newRow("Retry") << int(IDRETRY);
    QTest::newRow("Ignore") << int(IDIGNORE);
}

void TestBootSequence::welcomeBoxThenHourglassThenTimer()
{
    QFETCH(int, answer);
    bool sawBox = false;
    // Runs while the welcome box is open, which is inside Form1's creation, before anything of the
    // boot sequence starts.
    fixture_.createForms(answer, [&] {
        sawBox = true;
        // The reference is set before creation, and the window is not shown yet.
        QVERIFY(Form1);
        QVERIFY(!Form1->isVisible());
        QVERIFY(!Form2);
        QCOMPARE(ScreenCursor::cursor(), crDefault);
        QVERIFY(!Form1->Timer1->enabled());
    });
    QVERIFY(sawBox);

    QCOMPARE(fixture_.boxes->shown.size(), 1);
    const MessageBoxRequest welcome = fixture_.boxes->shown.first();
    QCOMPARE(welcome.text, u"Herzlichen Glückwunsch! Sie starten die Zelvora 2000 Demo!"_s);
    QCOMPARE(welcome.caption, u"Alpha_Welcome_Box"_s);
    QCOMPARE(welcome.type, 0x02u);
    // The welcome box does not block the other windows, unlike the error reports checked further
    // down.
    QVERIFY(!welcome.blocksOtherWindows);

    // Every row ends in the same state, so the answer given to the welcome box changes nothing
    // that follows.
    QCOMPARE(ScreenCursor::cursor(), crHourGlass);
    QVERIFY(Form1->Timer1->enabled());
    QCOMPARE(Form1->Timer1->interval(), 500);
    QVERIFY(!Form1->Timer2->enabled());
    QCOMPARE(Form1->Timer2->interval(), 10);
    QCOMPARE(StepCounter, 0);
    QVERIFY(!statusLine()->isVisibleTo(Form1));
}

void TestBootSequence::noTimerLeftForTheBootSequence()
{
    // A limit of 0 makes the next timer request fail; -1, as tearDown sets it, lifts the limit
    // again.
    Timer::setTimerLimitForTesting(0);
    // Answers are taken in order: the welcome box first, then the error report.
    fixture_.boxes->answer(IDIGNORE);
    fixture_.boxes->answer(IDOK);

    MainWindowFixture::buildForms();

    // The error is reported and start-up goes on, without the boot sequence.
    QCOMPARE(fixture_.boxes->shown.size(), 2);
    QCOMPARE(fixture_.boxes->shown.first().caption, u"Alpha_Welcome_Box"_s);
    const MessageBoxRequest report = fixture_.boxes->shown.last();
    QCOMPARE(report.text, u"Nicht genügend Timer verfügbar."_s);
    QCOMPARE(report.caption, u"Zelvora 2000 Demo"_s);
    QCOMPARE(report.type, unsigned(MB_OK | MB_ICONERROR));
    QVERIFY(report.blocksOtherWindows);
    QVERIFY(Form1);
    QVERIFY(Form2);
    QVERIFY(!Form2->isVisible());
    // The hourglass was set before the timer failed.
    QCOMPARE(ScreenCursor::cursor(), crHourGlass);
    // Neither timer runs and the counter stays at 0, so no boot step happens.
    QVERIFY(!Form1->Timer1->enabled());
    QVERIFY(!Form1->Timer2->enabled());
    QCOMPARE(StepCounter, 0);
    QVERIFY(!statusLine()->isVisibleTo(Form1));

    // Start still works once a timer can be had.
    Timer::setTimerLimitForTesting(-1);
    fixture_.boxes->answer(IDIGNORE);
    // The click's box is answered with IDIGNORE, after which Timer2 runs while Timer1 stays off.
    MainWindowFixture::control<QAbstractButton>("BitBtn1")->click();
    QVERIFY(Form1->Timer2->enabled());
    QVERIFY(!Form1->Timer1->enabled());
}

void TestBootSequence::timeline_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("statusLineShownBefore");
    QTest::addColumn<bool>("statusLineShown");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("infoBoxShown");
    QTest::addColumn<int>("cursor");

    // Held as an int because the data column is int, so rows can mix crHourGlass and crArrow.
    const int hourGlass = crHourGlass;
    // `before` is the counter value set before the tick, and the row name is the step the tick
    // reaches; 7 ticks to step 8.
    QTest::newRow("1: status line shown") << 0 << false << true << initialCaption << false << hourGlass;
    QTest::newRow("8: first joke") << 7 << true << true
                                   << u"Sie können ruhig mal aufs Klo gehen, das hier dauert noch..."_s
                                   << false << hourGlass;
    QTest::newRow("16: second joke") << 15 << true << true
                                     << u"Haben Sie etwa geglaubt, alles würde SCHNELLER werden???"_s << false
                                     << hourGlass;
    QTest::newRow("24: third joke") << 23 << true << true
                                    << u"Wenn nicht bald was passiert, rufen Sie die Korvantis Hotline an!"_s
                                    << false << hourGlass;
    QTest::newRow("32: fourth joke") << 31 << true << true << u"Nicht einschlafen!"_s << false << hourGlass;
    QTest::newRow("40: fifth joke") << 39 << true << true
                                    << u"Kaufen Sie alles von Korvantis! JETZT! SOFORT!"_s << false
                                    << hourGlass;
    QTest::newRow("60: loaded anyway") << 59 << true << true << loadedAnywayCaption << false << hourGlass;
    // Step 68 hides the status line, shows the info box and restores the arrow, but leaves the
    // caption as it was.
    QTest::newRow("68: KI Info and arrow") << 67 << true << false << initialCaption << true << int(crArrow);

    // Values in no row change nothing, whether the status line is up or not.
    for (const int before : {1, 6, 52, 60, 68, 99, -2, std::numeric_limits<int>::max() - 1}) {
        QTest::addRow("%d: nothing (status line up)", before + 1)
            << before << true << true << initialCaption << false << hourGlass;
    }
    // At step 69 the status line, hidden by step 68, stays hidden.
    QTest::newRow("69: nothing (status line gone)")
        << 68 << false << false << initialCaption << false << hourGlass;
}

void TestBootSequence::timeline()
{
    QFETCH(int, before);
    QFETCH(bool, statusLineShownBefore);
    QFETCH(bool, statusLineShown);
    QFETCH(QString, caption);
    QFETCH(bool, infoBoxShown);
    QFETCH(int, cursor);

    fixture_.createForms();
    // Drops the welcome box, so the final check sees only boxes caused by the tick.
    fixture_.boxes->shown.clear();
    // Sets the line as earlier steps would have left it, since those steps are not run.
    statusLine()->setVisible(statusLineShownBefore);
    StepCounter = before;

    Form1->Timer1->tick();

    QCOMPARE(StepCounter, before + 1);
    QCOMPARE(statusLine()->isVisibleTo(Form1), statusLineShown);
    QCOMPARE(statusLine()->text(), caption);
    QCOMPARE(infoBox()->isVisibleTo(Form1), infoBoxShown);
    QCOMPARE(int(ScreenCursor::cursor()), cursor);
    // No step in these rows stops Timer1 or shows Form2.
    QVERIFY(Form1->Timer1->enabled());
    QVERIFY(!Form2->isVisible());
    QCOMPARE(fixture_.boxes->texts(), QStringList());
}

void TestBootSequence::step52ShowsTheDialogModally()
{
    fixture_.createForms();
    statusLine()->show();
    StepCounter = 51;

    QObject insideDialog;
    bool checkedInside = false;
    // Queued before the tick, this fires only once ShowModal in step 52 runs its event loop, so
    // the checks see the dialog open.
    QTimer::singleShot(0, &insideDialog, [&] {
        // A failing check returns from here; the dialog must close all the same.
        const auto closeDialog = qScopeGuard([] { Form2->close(); });
        checkedInside = true;
        QVERIFY(Form2->isVisible());
        QVERIFY(Form2->isShownModally());
        // While the dialog is up, Timer1 is stopped and the cursor is the default; the checks
        // after the tick show both restored.
        QVERIFY(!Form1->Timer1->enabled());
        QCOMPARE(ScreenCursor::cursor(), crDefault);
        QCOMPARE(StepCounter, 52);
        QCOMPARE(statusLine()->text(), initialCaption);
    });
    Form1->Timer1->tick();

    QVERIFY(checkedInside);
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->Timer1->enabled());
    QCOMPARE(ScreenCursor::cursor(), crHourGlass);
    // The counter is not advanced again after the dialog closes.
    QCOMPARE(StepCounter, 52);
    // The instability caption is set only after the dialog closes; inside it, the caption was
    // still the initial one.
    QCOMPARE(statusLine()->text(), instabilityCaption);
    QVERIFY(statusLine()->isVisibleTo(Form1));
}

void TestBootSequence::step52RetestsTheCounterAfterTheDialog_data()
{
    QTest::addColumn<int>("crashTicksInDialog");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("infoBoxShown");
    QTest::addColumn<int>("cursor");

    QTest::newRow("left at 52: instability caption") << 0 << instabilityCaption << false << int(crHourGlass);
    // Each Timer2 tick adds one to the shared counter, so n ticks move it from 52 to 52+n. For
    // example, 8 ticks give 60, and the rest of step 52 then acts as step 60 would.
    QTest::newRow("moved to 55: no caption") << 3 << initialCaption << false << int(crHourGlass);
    QTest::newRow("moved to 60: loaded anyway") << 8 << loadedAnywayCaption << false << int(crHourGlass);
    QTest::newRow("moved to 68: KI Info and arrow") << 16 << initialCaption << true << int(crArrow);
}

void TestBootSequence::step52RetestsTheCounterAfterTheDialog()
{
    QFETCH(int, crashTicksInDialog);
    QFETCH(QString, caption);
    QFETCH(bool, infoBoxShown);
    QFETCH(int, cursor);

    fixture_.createForms();
    // Timer2 ticks place controls by the clock, and a fixed time makes those ticks repeatable.
    MainWindowFixture::setUtcTime(QTime(12, 0));
    StepCounter = 51;

    // A crash sequence running behind the dialog advances the shared counter.
    QObject insideDialog;
    QTimer::singleShot(0, &insideDialog, [&] {
        // The guard closes the dialog after the ticks, even if one of them fails.
        const auto closeDialog = qScopeGuard([] { Form2->close(); });
        for (int i = 0; i < crashTicksInDialog; ++i)
            Form1->Timer2->tick();
    });
    Form1->Timer1->tick();

    // After the dialog, the tick rereads the counter and acts on its new value instead of the 52
    // it started with.
    QCOMPARE(StepCounter, 52 + crashTicksInDialog);
    QCOMPARE(statusLine()->text(), caption);
    QCOMPARE(infoBox()->isVisibleTo(Form1), infoBoxShown);
    QCOMPARE(int(ScreenCursor::cursor()), cursor);
    QVERIFY(Form1->Timer1->enabled());
}

void TestBootSequence::overflowAtTheLimit()
{
    fixture_.createForms();
    fixture_.boxes->shown.clear();
    // This answers the single overflow report.
    fixture_.boxes->answer(IDOK);
    // The step from INT32_MAX wraps to INT32_MIN, reports once and keeps Timer1 running.
    StepCounter = std::numeric_limits<std::int32_t>::max();

    Form1->Timer1->tick();

    QCOMPARE(StepCounter, std::numeric_limits<std::int32_t>::min());
    QCOMPARE(fixture_.boxes->shown.size(), 1);
    const MessageBoxRequest report = fixture_.boxes->shown.first();
    QCOMPARE(report.text, u"Integer-Überlauf."_s);
    QCOMPARE(report.caption, u"Zelvora 2000 Demo"_s);
    QCOMPARE(report.type, unsigned(MB_OK | MB_ICONERROR));
    QVERIFY(report.blocksOtherWindows);
    QVERIFY(Form1->Timer1->enabled());

    // The next tick goes from min to min+1 with no further box, so only the wrap itself is
    // reported.
    Form1->Timer1->tick();
    QCOMPARE(StepCounter, std::numeric_limits<std::int32_t>::min() + 1);
    QCOMPARE(fixture_.boxes->shown.size(), 1);
}

QTEST_MAIN(TestBootSequence)
#include "tst_bootsequence.moc"
