/*
 * Checks runHandler, which catches an exception escaping a handler and reports its message, with a
 * full stop added, in a box captioned with the application name. The box has one OK button and the
 * error icon. The first test records boxes through ScriptedMessageBox. The others drive real boxes
 * with BoxDriver's whenOpen callbacks, nested so the report opens while another box is already
 * waiting. They check that the report takes input from other windows without disabling them, that
 * timers keep ticking under it, and that activation returns afterwards.
 */
#include "platform/errorreport.h"
#include "platform/errors.h"
#include "platform/lookandfeel.h"
#include "platform/messagebox.h"
#include "platform/timer.h"
#include "tests/platform/boxdriver.h"
#include "tests/platform/otherwindow.h"
#include "tests/support/scriptedmessagebox.h"

#include <QTest>
#include <functional>

using namespace BoxDriver;

using Failure = std::function<void()>;
// Registers the callable type so it can serve as a QTest data column and be read back by QFETCH.
Q_DECLARE_METATYPE(Failure)

namespace {
// Without an application object the report is captioned with Qt's application name.
const QString title = QStringLiteral("Zelvora Testlauf");
} // namespace

class ErrorReportTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void reportOfAnEscapedError_data();
    void reportOfAnEscapedError();
    void reportTakesInputFromOtherWindowsWithoutGreying();
    void reportGivesActivationBack();
};

void ErrorReportTest::initTestCase()
{
    LookAndFeel::apply(*qApp);
    QApplication::setQuitOnLastWindowClosed(false);
    // Every report caption is compared with title, so it must be the application name from here
    // on.
    QCoreApplication::setApplicationName(title);
}

void ErrorReportTest::reportOfAnEscapedError_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("report");

    QTest::newRow("integer overflow") << Failure([] { throw IntegerOverflowError(); }) << "Integer-Überlauf.";
    QTest::newRow("no timer left") << Failure([] {
        throw OutOfResourcesError(QStringLiteral("Nicht genügend Timer verfügbar"));
    }) << "Nicht genügend Timer verfügbar.";
    // The full stop is added even when the message already ends with one, which gives two.
    QTest::newRow("message already ending with a full stop")
        << Failure([] { throw PlatformError(QStringLiteral("Schon vorbei.")); }) << "Schon vorbei..";
    QTest::newRow("standard exception, UTF-8 message")
        << Failure([] { throw std::runtime_error("Speicher übergelaufen"); }) << "Speicher übergelaufen.";
}

void ErrorReportTest::reportOfAnEscapedError()
{
    QFETCH(Failure, failure);
    QFETCH(QString, report);

    ScriptedMessageBox boxes;
    // The scripted box answers OK, so runHandler returns instead of waiting for a user.
    boxes.answer(IDOK);
    bool restOfHandlerRan = false;
    runHandler([&] {
        failure();
        restOfHandlerRan = true;
    });

    // The exception ends the handler, so the line after failure() never runs.
    QVERIFY(!restOfHandlerRan);
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, report);
    QCOMPARE(boxes.shown[0].caption, title);
    QCOMPARE(boxes.shown[0].type, unsigned(MB_OK | MB_ICONERROR));
    QVERIFY(boxes.shown[0].blocksOtherWindows);
}

void ErrorReportTest::reportTakesInputFromOtherWindowsWithoutGreying()
{
    OtherWindow other;
    bool reportOpen = false;
    int ticksWhileReportOpen = 0;
    // Counts only ticks that arrive while the report is open; the bool adds as 0 or 1.
    const auto countTick = [&] { ticksWhileReportOpen += reportOpen; };
    Timer timer(30, countTick, &other.window);
    timer.setEnabled(true);

    struct Seen
    {
        QString text;
        int icon = -1;
        int buttons = 0;
        int clicks = -1;
        bool windowEnabled = false;
        bool windowRefusedUsersClose = false;
        bool boxOpen = false;
        bool boxEnabled = false;
    } during, after;

    whenOpen(QStringLiteral("Frage"), [&](QMessageBox* box) {
        // Registered while box Frage is open, so it catches the report that runHandler below opens
        // on top of it.
        whenOpen(title, [&, box](QMessageBox* report) {
            reportOpen = true;
            during.text = report->text();
            during.icon = report->icon();
            during.buttons = report->buttons().size();
            // The clicks, the Return key and the close request all aim at windows behind the
            // report; the checks below expect none of them to take effect.
            click(other.button);
            click(box->defaultButton());
            press(box, Qt::Key_Return);
            during.windowRefusedUsersClose = !requestCloseAsUser(&other.window) && other.window.isVisible();
            during.clicks = other.clicks;
            during.windowEnabled = other.window.isEnabled();
            during.boxOpen = box->isVisible();
            during.boxEnabled = box->isEnabled();
            // Answered once the timer has ticked a few times under the report, however
            // long that takes.
            auto* answer = new QTimer(report);
            // The timer's parent is the report, so it is deleted with the box. It polls every 30
            // ms and clicks OK only once three ticks have been counted.
            QObject::connect(answer, &QTimer::timeout, report,
                             [&reportOpen, &ticksWhileReportOpen, answer, report] {
                                 if (ticksWhileReportOpen < 3)
                                     return;
                                 answer->stop();
                                 // Cleared before the click, so no tick after the report closes is
                                 // counted.
                                 reportOpen = false;
                                 click(report->defaultButton());
                             });
            answer->start(30);
        });
        // Stays in the report until answer clicks OK; only then are the after values gathered.
        runHandler([] { throw IntegerOverflowError(); });
        click(other.button);
        after.clicks = other.clicks;
        click(box->defaultButton());
        after.boxOpen = box->isVisible();
        answerIfStillOpen(box);
    });
    // Shows box Frage, whose whenOpen callback above runs the whole scenario; clicking its default
    // button gives IDRETRY.
    const int answer = messageBox(QStringLiteral("Noch da?"), QStringLiteral("Frage"), MB_RETRYCANCEL);

    QCOMPARE(during.text, QStringLiteral("Integer-Überlauf."));
    QCOMPARE(during.icon, int(QMessageBox::Critical));
    QCOMPARE(during.buttons, 1);
    QCOMPARE(during.clicks, 0);
    QVERIFY(during.windowRefusedUsersClose);
    QVERIFY(during.boxOpen);
    QVERIFY(during.windowEnabled);
    QVERIFY(during.boxEnabled);
    QVERIFY2(ticksWhileReportOpen >= 3, qPrintable(QString::number(ticksWhileReportOpen)));

    QCOMPARE(after.clicks, 1);
    QVERIFY(!after.boxOpen);
    QCOMPARE(answer, int(IDRETRY));
}

void ErrorReportTest::reportGivesActivationBack()
{
    OtherWindow other;
    other.window.activateWindow();
    // Activation comes from the window system later, so the comparison is retried until it holds.
    QTRY_COMPARE(QApplication::activeWindow(), &other.window);

    QWidget* activeDuringReport = nullptr;
    QWidget* report = nullptr;
    whenOpen(title, [&](QMessageBox* box) {
        report = box;
        // The 100 ms wait gives the report time to become active before the active window is
        // sampled and the report is closed.
        QTimer::singleShot(100, box, [&activeDuringReport, box] {
            activeDuringReport = QApplication::activeWindow();
            click(box->defaultButton());
        });
    });
    runHandler([] { throw IntegerOverflowError(); });

    QCOMPARE(activeDuringReport, report);
    // After the report closes, activation must go back to the window that had it, again after some
    // delay.
    QTRY_COMPARE(QApplication::activeWindow(), &other.window);
}

QTEST_MAIN(ErrorReportTest)
#include "tst_errorreport.moc"
