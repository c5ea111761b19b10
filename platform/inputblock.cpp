/*
 * Keeps input away from the windows that were open when a block began, leaving one kept window
 * free. Each block notes the visible, enabled windows not already held by an outer block and joins
 * the stack of blocks in force. A single filter on the application eats user input and close
 * requests for any widget inside a noted window, and a click there brings the innermost kept
 * window forward. Blocks must be released innermost first; releasing reactivates the window that
 * was active before, unless it is still blocked.
 */
#include "platform/inputblock.h"

#include <QApplication>

namespace {

// The blocks in force, innermost last.
QList<const InputBlock*> blocksInForce;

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

} // namespace

class InputBlock::Filter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events for any child are judged by its top-level window, so a button inside a blocked
        // form is blocked too.
        if (blocksInForce.isEmpty() || !watched->isWidgetType())
            return false;
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!isBlocked(window))
            return false;
        // The one rule for closing: a blocked window refuses every close request. The
        // program's own count too, the taskbar entry's Close command being one.
        if (event->type() == QEvent::Close) {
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
    // A click into a blocked window brings the innermost window that keeps input
    // forward, as a disabled window would.
    static void bringKeptWindowForward()
    {
        for (auto it = blocksInForce.crbegin(); it != blocksInForce.crend(); ++it) {
            QWidget* kept = (*it)->keep_;
            if (kept && kept->isVisible()) {
                kept->raise();
                kept->activateWindow();
                return;
            }
        }
    }
};

InputBlock::InputBlock(QWidget* keep) : keep_(keep), previouslyActive_(QApplication::activeWindow())
{
    // Made on the first block and never removed; with no block in force it passes each event on at
    // its first check.
    static Filter* filter = nullptr;
    if (!filter) {
        filter = new Filter;
        qApp->installEventFilter(filter);
    }
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // A window hidden or disabled at this moment stays open to input even if shown later; one
        // already held by an outer block is left to that block.
        if (window != keep && window->isVisible() && window->isEnabled() && !isBlocked(window))
            blocked_.append(window);
    }
    blocksInForce.append(this);
}

InputBlock::~InputBlock()
{
    release();
}

void InputBlock::release()
{
    // Makes the destructor's call harmless after an explicit release.
    if (released_)
        return;
    released_ = true;
    Q_ASSERT_X(!blocksInForce.isEmpty() && blocksInForce.constLast() == this, "InputBlock::release",
               "blocks are released innermost first");
    blocksInForce.removeOne(this);
    // Focus returns only to a window that no outer block still holds.
    if (previouslyActive_ && previouslyActive_->isVisible() && !isBlocked(previouslyActive_))
        previouslyActive_->activateWindow();
}

bool InputBlock::isBlocked(const QWidget* window)
{
    if (!window)
        return false;
    for (const InputBlock* block : std::as_const(blocksInForce))
        for (const QPointer<QWidget>& blocked : block->blocked_)
            if (blocked == window)
                return true;
    return false;
}
