#include "platform/sessionend.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <csignal>
#include <unistd.h>

namespace {

// Nothing is left to save, so the handler can end the process right away; _exit is
// async-signal-safe where running the event loop's shutdown would not be.
extern "C" void endAtOnce(int)
{
    _exit(0);
}

// When the session manager ends a session it has asked us about, Qt turns its final
// request into a Quit event, and Qt's default answer would close every window, which
// runs their close handlers. The program never sends itself a Quit event (ending the
// loop is done with exit()), so one arriving here is the session ending.
class EndOnQuit : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            _exit(0);
        return false;
    }
};

} // namespace

void endProgramOnSessionEnd()
{
    struct sigaction action = {};
    action.sa_handler = endAtOnce;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);

    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // Agreeing to the log-off needs no work: there is no data to commit.
    QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager&) {});
    app->installEventFilter(new EndOnQuit(app));
}
