#include "platform/taskbarentry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, false, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// Qt 6.4 has no way to keep a window off the taskbar. On X11 the window manager
// reads _NET_WM_STATE when the window is mapped, and Qt merges its own states into
// whatever an unmapped window already carries, so the state is written just before
// each show: a window manager drops the property whenever a window is withdrawn.
void writeSkipTaskbar(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, 1, &skipTaskbar);
    xcb_flush(connection);
}

class SkipTaskbarOnShow : public QObject
{
public:
    using QObject::QObject;

protected:
    // Qt sends its own show event before it maps the native window; a spontaneous one
    // comes from the window manager, which owns the property while the window is mapped.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType())
            writeSkipTaskbar(static_cast<QWidget*>(watched));
        return false;
    }
};

QObject* skipTaskbarOnShow()
{
    static QPointer<QObject> filter;
    if (!filter)
        filter = new SkipTaskbarOnShow(qApp);
    return filter;
}

} // namespace

TaskbarEntry::TaskbarEntry(std::function<QWidget*()> mainForm)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowTransparentForInput),
      mainForm_(std::move(mainForm))
{
    // Only the taskbar shows this window: one pixel, not grabbing focus when it appears,
    // and shaped to nothing, since window managers pull windows back onto the screen.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(-100, -100, 1, 1);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        setMask(QRegion(1, 1, 1, 1));
    connect(qApp, &QApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window && window != windowHandle())
            lastActive_ = QWidget::find(window->winId());
    });
    // Minimizing the main form minimizes the program as a whole, i.e. this entry.
    qApp->installEventFilter(this);
}

void TaskbarEntry::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void TaskbarEntry::excludeFromTaskbar(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    window->installEventFilter(skipTaskbarOnShow());
    if (window->internalWinId())
        writeSkipTaskbar(window);
}

bool TaskbarEntry::event(QEvent* event)
{
    QWidget* form = mainForm_();
    switch (event->type()) {
    case QEvent::WindowActivate:
        // Clicking the entry activates this window; the user means the program's form.
        // A minimized main form stays so: the window manager also activates the entry
        // when it looks for a new active window right after the user minimized the form.
        if (!form || !form->isMinimized())
            activateForm();
        break;
    case QEvent::WindowStateChange:
        // The taskbar minimizes and restores the program through its entry.
        if (form && form->isVisible()) {
            if (isMinimized()) {
                form->setWindowState(form->windowState() | Qt::WindowMinimized);
            } else if (form->isMinimized()) {
                form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
                activateForm();
            }
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool TaskbarEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && watched != this && watched == mainForm_()) {
        if (static_cast<QWidget*>(watched)->isMinimized() && !isMinimized())
            setWindowState(windowState() | Qt::WindowMinimized);
    }
    return false;
}

void TaskbarEntry::activateForm()
{
    QWidget* target = QApplication::activeModalWidget();
    if (!target && lastActive_ && lastActive_->isVisible() && !lastActive_->isMinimized())
        target = lastActive_;
    if (!target)
        target = mainForm_();
    if (target && target->isVisible()) {
        target->raise();
        target->activateWindow();
    }
}

void TaskbarEntry::closeEvent(QCloseEvent* event)
{
    // The entry itself stays; its Close command means the main form. Before the main
    // form exists (the welcome box) it does nothing. The close runs from the loop,
    // not from inside this window's close handling.
    event->ignore();
    if (mainForm_())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QWidget* form = mainForm_())
                    form->close();
            },
            Qt::QueuedConnection);
}
