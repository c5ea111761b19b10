/*
 * Tests a form's modal show by queuing work with QTimer::singleShot before ShowModal is called, so
 * that the work runs inside ShowModal's wait; the tests record what they see into locals and check
 * those once ShowModal returns. BoxDriver's whenOpen hooks a message box by its caption, and a
 * delayed answerIfStillOpen or timer tells whether a click was refused. The checks cover the
 * cursor, input to other windows and to boxes, when a close takes effect, error reports, window
 * activation and showing the form again. cleanup puts the screen cursor back to crDefault after
 * each test, so one test's cursor never carries into the next.
 */
#include "platform/errors.h"
#include "platform/messagebox.h"
#include "platform/screencursor.h"
#include "tests/platform/boxdriver.h"
#include "tests/platform/otherwindow.h"
#include "tests/platform/testform.h"

#include <QTest>

using namespace BoxDriver;

// Needed so that TCursor can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TCursor)

namespace {
// Set as the application name in initTestCase; the error report in
// closeWhileAnErrorReportIsOpenDoesNothing is found by this caption.
const QString title = QStringLiteral("Zelvora Testlauf");
} // namespace

class ModalShowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cursorIsDefaultDuringTheWaitAndRestoredAfter_data();
    void cursorIsDefaultDuringTheWaitAndRestoredAfter();
    void otherWindowsTakeNoInputDuringTheWaitOnly();
    void boxOpenBeforeTheWaitTakesNoInputUntilItEnds();
    void closeTakesEffectOnlyAfterTheRequestingHandlerFinished();
    void closeWhileAnErrorReportIsOpenDoesNothing();
    void activeWindowIsActiveAgainAfterwards();
    void showsAgainAfterClosing();
};

void ModalShowTest::initTestCase()
{
    // Without this, closing the form or a box as the last visible window would quit the
    // application between tests.
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setApplicationName(title);
}

void ModalShowTest::cleanup()
{
    ScreenCursor::setCursor(crDefault);
}

void ModalShowTest::cursorIsDefaultDuringTheWaitAndRestoredAfter_data()
{
    QTest::addColumn<TCursor>("before");
    QTest::newRow("hourglass") << crHourGlass;
    QTest::newRow("arrow") << crArrow;
    QTest::newRow("default") << crDefault;
}

void ModalShowTest::cursorIsDefaultDuringTheWaitAndRestoredAfter()
{
    QFETCH(TCursor, before);
    TestForm form;
    form.create();
    ScreenCursor::setCursor(before);

    // Both start at the value that fails the checks, so a timer that never fires cannot pass.
    TCursor during = before;
    bool buttonOverridden = true;
    QTimer::singleShot(0, &form, [&] {
        during = ScreenCursor::cursor();
        buttonOverridden = form.Button1->testAttribute(Qt::WA_SetCursor);
        form.close();
    });
    const int result = form.ShowModal();

    // A plain close() ends the wait with mrCancel.
    QCOMPARE(result, int(mrCancel));
    QCOMPARE(during, crDefault);
    QVERIFY(!buttonOverridden);
    QCOMPARE(ScreenCursor::cursor(), before);
    QVERIFY(!form.isVisible());
}

void ModalShowTest::otherWindowsTakeNoInputDuringTheWaitOnly()
{
    OtherWindow other;
    TestForm form;
    form.create();
    int boxAnswer = 0;
    form.onButton2Click = [&] { boxAnswer = messageBox(QStringLiteral("Hallo"), QStringLiteral("Hinweis")); };

    int clicksDuring = -1;
    bool otherEnabled = false;
    bool otherRefusedUsersClose = false;
    bool boxRefusedClick = false;
    QTimer::singleShot(0, &form, [&] {
        click(other.button);
        clicksDuring = other.clicks;
        otherEnabled = other.window.isEnabled();
        // Counts as refused only if the request returned false and the window is really still
        // shown.
        otherRefusedUsersClose = !requestCloseAsUser(&other.window) && other.window.isVisible();
        // A box opened during the wait is not blocked: the user's click answers it.
        whenOpen(QStringLiteral("Hinweis"), [&](QMessageBox* box) {
            click(box->defaultButton());
            // The timer is parented to the box, so it fires only if the box still exists 200 ms
            // after the click; the test expects that the click has already answered it.
            QTimer::singleShot(200, box, [&boxRefusedClick, box] {
                boxRefusedClick = true;
                answerIfStillOpen(box);
            });
        });
        click(form.Button2);
        form.close();
    });
    form.ShowModal();

    QCOMPARE(clicksDuring, 0);
    QVERIFY(otherEnabled);
    QVERIFY(otherRefusedUsersClose);
    QCOMPARE(boxAnswer, int(IDOK));
    QVERIFY(!boxRefusedClick);

    // Once the wait is over, the same click and close request reach the other window.
    click(other.button);
    QCOMPARE(other.clicks, 1);
    QVERIFY(requestCloseAsUser(&other.window));
}

void ModalShowTest::boxOpenBeforeTheWaitTakesNoInputUntilItEnds()
{
    TestForm form;
    form.create();
    bool refusedDuring = false;
    bool enabledDuring = false;
    bool refusedAfter = false;
    whenOpen(QStringLiteral("Vorher"), [&](QMessageBox* box) {
        QTimer::singleShot(0, &form, [&, box] {
            click(box->defaultButton());
            refusedDuring = box->isVisible();
            enabledDuring = box->isEnabled();
            form.close();
        });
        // A wait nested inside the hook of a box that opened before it: that box refuses the click
        // above yet stays enabled.
        form.ShowModal();
        // After the wait this click answers with the default button, Retry, which is what the test
        // expects messageBox to return.
        click(box->defaultButton());
        QTimer::singleShot(200, box, [&refusedAfter, box] {
            refusedAfter = true;
            answerIfStillOpen(box);
        });
    });
    const int answer = messageBox(QStringLiteral("Schon offen"), QStringLiteral("Vorher"), MB_RETRYCANCEL);

    QVERIFY(refusedDuring);
    QVERIFY(enabledDuring);
    QVERIFY(!refusedAfter);
    QCOMPARE(answer, int(IDRETRY));
}

void ModalShowTest::closeTakesEffectOnlyAfterTheRequestingHandlerFinished()
{
    OtherWindow other;
    TestForm form;
    form.create();
    ScreenCursor::setCursor(crHourGlass);
    QStringList events;
    // The close is requested while the handler still runs; the handler's own box must be answered
    // before FormClose runs and before ShowModal returns.
    form.onButton1Click = [&] {
        form.close();
        events.append(QStringLiteral("close requested"));
        messageBox(QStringLiteral("Wirklich schließen?"), QStringLiteral("Moment"));
        events.append(QStringLiteral("handler's box answered"));
    };
    // Snapshot taken inside FormClose; the starting values are the ones that fail, so the checks
    // also prove that FormClose ran.
    struct
    {
        bool formVisible = false;
        int otherClicks = -1;
        TCursor cursor = crHourGlass;
    } atFormClose;
    form.onFormClose = [&] {
        events.append(QStringLiteral("FormClose"));
        atFormClose.formVisible = form.isVisible();
        click(other.button);
        atFormClose.otherClicks = other.clicks;
        atFormClose.cursor = ScreenCursor::cursor();
    };

    whenOpen(QStringLiteral("Moment"), [&](QMessageBox* box) {
        // Time for a wrongly finished wait to return while the box is still open.
        QTimer::singleShot(200, box, [&events, box] {
            events.append(QStringLiteral("box answered"));
            click(box->defaultButton());
        });
    });
    QTimer::singleShot(0, &form, [&] { click(form.Button1); });
    const int result = form.ShowModal();
    events.append(QStringLiteral("ShowModal returned"));

    QCOMPARE(events, QStringList({"close requested", "box answered", "handler's box answered", "FormClose",
                                  "ShowModal returned"}));
    QCOMPARE(result, int(mrCancel));
    QVERIFY(atFormClose.formVisible);
    QCOMPARE(atFormClose.otherClicks, 0);
    // While FormClose runs the wait is still on, so the cursor is still crDefault and the other
    // window still takes no clicks; the hourglass only comes back after ShowModal returns.
    QCOMPARE(atFormClose.cursor, crDefault);
    QVERIFY(!form.isVisible());
    QCOMPARE(ScreenCursor::cursor(), crHourGlass);
    QCOMPARE(form.formCloseRuns, 1);
}

void ModalShowTest::closeWhileAnErrorReportIsOpenDoesNothing()
{
    TestForm form;
    form.create();
    // The throw from the click handler is shown as an error report captioned with the application
    // name.
    form.onButton2Click = [] { throw IntegerOverflowError(); };

    bool waitingAfterReport = false;
    int formCloseRunsAfterReport = -1;
    whenOpen(title, [&](QMessageBox* report) {
        // A close requested while the report is open must be dropped, not held back until later.
        form.close();
        QTimer::singleShot(200, report, [report] { click(report->defaultButton()); });
    });
    QTimer::singleShot(0, &form, [&] {
        click(form.Button2);
        // Anything the refused request might have queued runs before the check.
        QTimer::singleShot(200, &form, [&] {
            // After the report is answered, the wait must still be running and FormClose must not
            // have run; the close that follows ends the wait, so formCloseRuns becomes 1.
            waitingAfterReport = form.isShownModally() && form.isVisible();
            formCloseRunsAfterReport = form.formCloseRuns;
            form.close();
        });
    });
    const int result = form.ShowModal();

    QVERIFY(waitingAfterReport);
    QCOMPARE(formCloseRunsAfterReport, 0);
    QCOMPARE(result, int(mrCancel));
    QCOMPARE(form.formCloseRuns, 1);
}

void ModalShowTest::activeWindowIsActiveAgainAfterwards()
{
    OtherWindow other;
    other.window.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &other.window);
    TestForm form;
    form.create();

    QWidget* activeDuring = nullptr;
    QTimer::singleShot(100, &form, [&] {
        activeDuring = QApplication::activeWindow();
        form.close();
    });
    form.ShowModal();

    // During the wait the form is the active window; afterwards QTRY_COMPARE polls until the
    // window that was active before is active again.
    QCOMPARE(activeDuring, static_cast<QWidget*>(&form));
    QTRY_COMPARE(QApplication::activeWindow(), &other.window);
}

void ModalShowTest::showsAgainAfterClosing()
{
    TestForm form;
    form.create();
    // Two rounds on one form: each ShowModal shows the form again and runs FormClose once, so
    // formCloseRuns reads 1 and then 2.
    for (int time = 1; time <= 2; ++time) {
        bool shown = false;
        QTimer::singleShot(0, &form, [&] {
            shown = form.isVisible();
            form.close();
        });
        QCOMPARE(form.ShowModal(), int(mrCancel));
        QVERIFY(shown);
        QCOMPARE(form.formCloseRuns, time);
        QVERIFY(!form.isVisible());
    }
}

QTEST_MAIN(ModalShowTest)
#include "tst_modalshow.moc"
