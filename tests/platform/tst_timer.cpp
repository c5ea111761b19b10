/*
 * Checks Timer, which calls a handler every period while it is enabled. Each test builds a Timer
 * with an owner QObject and a lambda that records ticks, waits with QTRY macros for the ticks to
 * arrive, and compares times measured with QElapsedTimer. Some tests lower the number of timers
 * available through setTimerLimitForTesting and expect OutOfResourcesError when none is left;
 * cleanup restores the limit afterwards.
 */
#include "platform/errors.h"
#include "platform/timer.h"
#include "tests/support/scriptedmessagebox.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

// Timing checks compare against what the wrong behaviour would give, with wide
// margins: a loaded machine delays ticks, it never makes them early.
class TimerTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void enablingAnEnabledTimerKeepsItsPeriod();
    void disablingAndEnablingRestartsThePeriod();
    void ticksAreNeverEarly();
    void disabledTimerStaysSilent();
    void errorInTheTickHandlerIsReportedAndTheTimerGoesOn();
    void noTimerLeftRaisesTheError();
    void disabledOrDestroyedTimersGiveTheirTimerBack();
};

void TimerTest::cleanup()
{
    Timer::setTimerLimitForTesting(-1);
}

void TimerTest::enablingAnEnabledTimerKeepsItsPeriod()
{
    // Enabled again every 50 ms, a 300 ms timer ticks only if that keeps its period: a
    // restart would push the tick on each time. A loaded machine only spaces the calls out.
    int ticks = 0;
    QObject owner;
    const auto countTick = [&] { ++ticks; };
    Timer timer(300, countTick, &owner);
    timer.setEnabled(true);
    QTimer enableAgain;
    QObject::connect(&enableAgain, &QTimer::timeout, &owner, [&] { timer.setEnabled(true); });
    enableAgain.start(50);

    QTRY_VERIFY_WITH_TIMEOUT(ticks > 0, 20000);
    QVERIFY(timer.enabled());
}

void TimerTest::disablingAndEnablingRestartsThePeriod()
{
    QElapsedTimer clock;
    qint64 firstTick = -1;
    qint64 enabledAgain = -1;
    QObject owner;
    // Keeps only the first tick's time; later ticks leave it unchanged.
    const auto noteFirstTick = [&] { firstTick = firstTick < 0 ? clock.elapsed() : firstTick; };
    Timer timer(300, noteFirstTick, &owner);

    clock.start();
    timer.setEnabled(true);
    QTimer::singleShot(200, &owner, [&] {
        timer.setEnabled(false);
        enabledAgain = clock.elapsed();
        timer.setEnabled(true);
    });
    QTRY_VERIFY_WITH_TIMEOUT(firstTick >= 0, 20000);

    const QString times =
        QStringLiteral("enabled again at %1 ms, first tick at %2 ms").arg(enabledAgain).arg(firstTick);
    QVERIFY2(enabledAgain >= 0 && enabledAgain < firstTick, qPrintable(times));
    // Re-enabled at about 200 ms: a restarted period puts the first tick near 500 ms, a kept one
    // near 300 ms. The bound allows 20 ms below a full period after re-enabling.
    QVERIFY2(firstTick >= enabledAgain + 280, qPrintable(times));
    QVERIFY(timer.enabled());
}

void TimerTest::ticksAreNeverEarly()
{
    QElapsedTimer clock;
    QList<qint64> ticks;
    QObject owner;
    const auto noteTick = [&] { ticks.append(clock.elapsed()); };
    Timer timer(500, noteTick, &owner);

    clock.start();
    timer.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2, 20000);

    // Coarse timers would fire the first ticks of a 500 ms period up to 25 ms early.
    QVERIFY2(ticks[0] >= 500 - 1, qPrintable(QString::number(ticks[0])));
    // The clock starts just before enabling and counts whole milliseconds; each bound allows 1 ms
    // below the period's multiple.
    QVERIFY2(ticks[1] >= 1000 - 1, qPrintable(QString::number(ticks[1])));
}

void TimerTest::disabledTimerStaysSilent()
{
    int ticks = 0;
    QObject owner;
    const auto countTick = [&] { ++ticks; };
    Timer timer(20, countTick, &owner);
    timer.setEnabled(true);
    QTRY_VERIFY(ticks > 0);

    timer.setEnabled(false);
    const int ticksWhenDisabled = ticks;
    // At a 20 ms period, 200 ms would give about ten ticks if the timer were still running.
    QTest::qWait(200);

    QCOMPARE(ticks, ticksWhenDisabled);
    QVERIFY(!timer.enabled());
}

void TimerTest::errorInTheTickHandlerIsReportedAndTheTimerGoesOn()
{
    ScriptedMessageBox boxes;
    // Only one box is scripted, so a second error report would fail the test.
    boxes.answer(IDOK);
    int ticks = 0;
    QObject owner;
    Timer timer(
        20,
        [&] {
            if (++ticks == 1)
                throw IntegerOverflowError();
        },
        &owner);
    timer.setEnabled(true);
    // Ticks after the throwing one show that the timer kept running.
    QTRY_VERIFY(ticks >= 3);

    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Integer-Überlauf.")});
    QVERIFY(boxes.shown[0].blocksOtherWindows);
    QVERIFY(timer.enabled());
}

void TimerTest::noTimerLeftRaisesTheError()
{
    QObject owner;
    const auto doNothing = [] {};
    Timer timer(500, doNothing, &owner);
    // With no timer available, enabling must throw and leave the timer disabled.
    Timer::setTimerLimitForTesting(0);

    QString message;
    try {
        timer.setEnabled(true);
    } catch (const OutOfResourcesError& error) {
        message = error.message();
    }

    QCOMPARE(message, QStringLiteral("Nicht genügend Timer verfügbar"));
    QVERIFY(!timer.enabled());
}

void TimerTest::disabledOrDestroyedTimersGiveTheirTimerBack()
{
    QObject owner;
    const auto doNothing = [] {};
    Timer second(500, doNothing, &owner);
    // From here on only one timer is available, so first and second can only be enabled in turn.
    Timer::setTimerLimitForTesting(1);
    {
        Timer first(500, doNothing, &owner);
        first.setEnabled(true);
        QVERIFY_THROWS_EXCEPTION(OutOfResourcesError, second.setEnabled(true));
        first.setEnabled(false);
        second.setEnabled(true);
        second.setEnabled(false);
        // Still enabled when first goes out of scope, so destroying it must give its timer back
        // for second.
        first.setEnabled(true);
    }

    second.setEnabled(true);
    // Enabling it again changes nothing, so it needs no further timer.
    second.setEnabled(true);
    QVERIFY(second.enabled());
}

QTEST_MAIN(TimerTest)
#include "tst_timer.moc"
