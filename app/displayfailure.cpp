/*
 * Watches Qt's messages while the application object is being built. The constructor composes the
 * failure line and installs holdOrReport. Until end runs, that handler exits with the line on Qt's
 * platform failure, forwards other fatal messages and queues the rest. end restores the previous
 * handler and replays the queue through it. The state is global because a Qt message handler is a
 * plain function.
 */
#include "app/displayfailure.h"

#include "app/commandline.h"

#include <QList>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// A copy of a message with its context's strings held in owning byte arrays, so it can be replayed
// later.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int lineNumber;
    QString text;
};

QList<HeldMessage>* held = nullptr;
QString* failureLine = nullptr;
QtMessageHandler previousHandler = nullptr;
// Qt's threads may write while the main thread builds the application object.
std::mutex heldMutex;

void holdOrReport(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Qt's fatal words when no window system starts; it aborts once this handler returns.
    if (type == QtFatalMsg && text.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        // _Exit ends with status 1 at once, never returning to Qt, so Qt's abort does not follow.
        std::fprintf(stderr, "%s\n", failureLine->toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        previousHandler(type, context, text);
        return;
    }
    std::unique_lock lock(heldMutex);
    if (!held) {
        // A thread that fetched this handler just before the report ended.
        lock.unlock();
        previousHandler(type, context, text);
        return;
    }
    held->append({type, context.category, context.file, context.function, context.line, text});
}

QString valueOrUnset(const char* name, const QByteArray& value)
{
    return value.isEmpty() ? QStringLiteral("%1 is not set").arg(QLatin1String(name))
                           : QStringLiteral("%1=%2").arg(QLatin1String(name), QString::fromLocal8Bit(value));
}

} // namespace

DisplayFailureReport::DisplayFailureReport(const CommandLine& commandLine)
{
    const QString& platformOption = commandLine.platform;
    const QString& displayOption = commandLine.display;
    const QString platformVariable = qEnvironmentVariable("QT_QPA_PLATFORM");
    // The option wins over QT_QPA_PLATFORM, and the line names whichever source supplied the
    // platform.
    const bool fromOption = !platformOption.isEmpty();
    held = new QList<HeldMessage>;
    failureLine =
        new QString(line(displayOption.isEmpty() ? qgetenv("DISPLAY") : displayOption.toLocal8Bit(),
                         qgetenv("WAYLAND_DISPLAY"), fromOption ? platformOption : platformVariable,
                         fromOption ? QStringLiteral("-platform") : QStringLiteral("QT_QPA_PLATFORM"),
                         !displayOption.isEmpty()));
    previousHandler = qInstallMessageHandler(holdOrReport);
}

DisplayFailureReport::~DisplayFailureReport()
{
    end();
}

void DisplayFailureReport::end()
{
    // A null failure line marks an ended report, so the destructor's call after main's explicit
    // one does nothing.
    if (!failureLine)
        return;
    // The handler is restored before the lock is taken, so no new message joins the queue while
    // the held ones go out in arrival order.
    qInstallMessageHandler(previousHandler);
    const std::lock_guard lock(heldMutex);
    for (const HeldMessage& message : std::as_const(*held)) {
        const QMessageLogContext context(message.file.constData(), message.lineNumber,
                                         message.function.constData(), message.category.constData());
        previousHandler(message.type, context, message.text);
    }
    delete held;
    held = nullptr;
    delete failureLine;
    failureLine = nullptr;
}

QString DisplayFailureReport::line(const QByteArray& display, const QByteArray& waylandDisplay,
                                   const QString& platform, const QString& platformSource,
                                   bool displayFromOption)
{
    // Example: display ':0', no Wayland display, platform 'xcb' from '-platform' and no -display
    // give "zelvora2000: cannot open a display on the window system 'xcb' that -platform asks for
    // (DISPLAY=:0, WAYLAND_DISPLAY is not set); start it ...".
    const QString chosen =
        platform.isEmpty()
            ? QString()
            : QStringLiteral(" on the window system '%1' that %2 asks for").arg(platform, platformSource);
    const QString xDisplay = displayFromOption
                                 ? QStringLiteral("-display %1").arg(QString::fromLocal8Bit(display))
                                 : valueOrUnset("DISPLAY", display);
    return QStringLiteral("zelvora2000: cannot open a display%1 (%2, %3); start it in a graphical session, "
                          "or set DISPLAY or WAYLAND_DISPLAY to a display that is running")
        .arg(chosen, xDisplay, valueOrUnset("WAYLAND_DISPLAY", waylandDisplay));
}
