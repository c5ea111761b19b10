#include "platform/inputblock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSet>

namespace {

QSet<const QWidget*> blockedWindows;
// The windows that keep input, innermost block last; a click into a blocked window
// brings the innermost one forward, as a disabled window would.
QList<QPointer<QWidget>> keptWindows;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

class InputFilter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || blockedWindows.isEmpty())
            return false;
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!blockedWindows.contains(window))
            return false;
        if (event->type() == QEvent::Close) {
            // Only the user's close requests are refused; the program's own pass.
            if (!event->spontaneous())
                return false;
            event->ignore();
            return true;
        }
        if (!isUserInput(event->type()))
            return false;
        if (event->type() == QEvent::MouseButtonPress)
            bringKeptWindowForward();
        return true;
    }

private:
    static void bringKeptWindowForward()
    {
        for (auto it = keptWindows.crbegin(); it != keptWindows.crend(); ++it) {
            if (*it && (*it)->isVisible()) {
                (*it)->raise();
                (*it)->activateWindow();
                return;
            }
        }
    }
};

void ensureFilterInstalled()
{
    static InputFilter* filter = nullptr;
    if (!filter) {
        filter = new InputFilter;
        qApp->installEventFilter(filter);
    }
}

} // namespace

InputBlock::InputBlock(QWidget* keep) : previouslyActive_(QApplication::activeWindow())
{
    ensureFilterInstalled();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window != keep && window->isVisible() && window->isEnabled() && !isBlocked(window)) {
            blocked_.append(window);
            blockedWindows.insert(window);
        }
    }
    keptWindows.append(keep);
}

InputBlock::~InputBlock()
{
    release();
}

void InputBlock::release()
{
    if (released_)
        return;
    released_ = true;
    for (const auto& window : std::as_const(blocked_))
        blockedWindows.remove(window.data());
    keptWindows.removeLast();
    if (previouslyActive_ && previouslyActive_->isVisible() && !isBlocked(previouslyActive_))
        previouslyActive_->activateWindow();
}

bool InputBlock::isBlocked(const QWidget* window)
{
    return blockedWindows.contains(window);
}
