/*
 * Checks endProgramOnSessionEnd by running this test program again as a child with --child and a
 * mode. The child shows a window and prints ready once its event loop runs. The parent then sends
 * it a signal, or the child hands itself a Quit event. The parent expects a normal exit with code
 * 0, and expects that neither the window's close handler nor the code after the Quit event printed
 * anything.
 */
#include "platform/sessionend.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <sys/types.h>

// Each case runs this program again as a child that installs the session-end handling,
// shows a window and is then ended the way a desktop session ends its programs.
class TestSessionEnd : public QObject
{
    Q_OBJECT
private slots:
    void endsAtOnceWithExitCodeZero_data();
    void endsAtOnceWithExitCodeZero();
};

namespace {

class Window : public QWidget
{
protected:
    void closeEvent(QCloseEvent* event) override
    {
        std::puts("close handler ran");
        // Flushed at once, because the parent reads this piped output while the child is still
        // running.
        std::fflush(stdout);
        event->accept();
    }
};

int runChild(int argc, char** argv, const QByteArray& how)
{
    QApplication app(argc, argv);
    // Closing the window does not end the program by itself.
    QApplication::setQuitOnLastWindowClosed(false);
    endProgramOnSessionEnd();
    Window window;
    window.show();
    QTimer::singleShot(0, [how] {
        std::puts("ready");
        std::fflush(stdout);
        if (how == "quit") {
            // What Qt makes of the session manager's final message.
            QEvent quit(QEvent::Quit);
            QApplication::sendEvent(qApp, &quit);
            std::puts("still running");
            std::fflush(stdout);
        }
    });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(3); });
    app.exec();
    // Any return from exec, including the 10 s fallback, gives code 3, so code 0 can only come
    // from the session-end handling.
    return 3;
}

} // namespace

void TestSessionEnd::endsAtOnceWithExitCodeZero_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM at log-off") << QStringLiteral("signal") << SIGTERM;
    QTest::newRow("SIGHUP at shut-down") << QStringLiteral("signal") << SIGHUP;
    QTest::newRow("SIGINT from Ctrl-C") << QStringLiteral("signal") << SIGINT;
    QTest::newRow("session manager ends the session") << QStringLiteral("quit") << 0;
}

void TestSessionEnd::endsAtOnceWithExitCodeZero()
{
    QFETCH(QString, how);
    QFETCH(int, signal);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), how});
    QVERIFY(child.waitForStarted());
    QByteArray output;
    // Reads until ready appears, or until 10 s pass without new output.
    while (!output.contains("ready") && child.waitForReadyRead(10000))
        output += child.readAllStandardOutput();
    QVERIFY2(output.contains("ready"), output.constData());

    // The quit row carries no signal: that child sends itself the Quit event.
    if (signal)
        ::kill(static_cast<pid_t>(child.processId()), signal);
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // The child's own way out after 10 s ends with code 3.
    QCOMPARE(child.exitCode(), 0);
    output += child.readAllStandardOutput();
    QVERIFY2(!output.contains("close handler ran"), output.constData());
    QVERIFY2(!output.contains("still running"), output.constData());
}

int main(int argc, char** argv)
{
    // The child branch builds a QApplication of its own and skips the test runner.
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, argv[2]);
    QCoreApplication app(argc, argv);
    TestSessionEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sessionend.moc"
