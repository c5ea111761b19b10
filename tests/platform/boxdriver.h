#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

// Drives the real message boxes as a user would. A box blocks the caller in a loop of
// its own, so everything a test does to it is scheduled before the call that opens it
// and runs inside that loop.
namespace BoxDriver {

inline QMessageBox* openBox(const QString& caption)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box && box->isVisible() && box->windowTitle() == caption)
            return box;
    }
    return nullptr;
}

// The buttons as they stand on screen, left to right.
inline QList<QAbstractButton*> buttonsLeftToRight(QMessageBox* box)
{
    QList<QAbstractButton*> buttons = box->buttons();
    std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
        return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
    });
    return buttons;
}

// A button as the user reads it, without its mnemonic mark. No translation is loaded
// in the tests, so the captions are Qt's English ones.
inline QString captionOf(const QAbstractButton* button)
{
    return button ? button->text().remove(u'&') : QStringLiteral("(none)");
}

inline QAbstractButton* buttonCaptioned(QMessageBox* box, const QString& caption)
{
    const auto buttons = box->buttons();
    for (QAbstractButton* button : buttons)
        if (captionOf(button) == caption)
            return button;
    return nullptr;
}

inline void click(QAbstractButton* button)
{
    if (!button) {
        qWarning("No such button");
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// Keys go where the user's keys go: to the box's focus widget.
inline void press(QMessageBox* box, Qt::Key key)
{
    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
}

// A close request as the window manager delivers it: spontaneous. sendEvent() would
// clear that mark, so the event goes through notify() the way QTest sends input.
inline bool requestCloseAsUser(QWidget* window)
{
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(window, &event);
    return event.isAccepted();
}

// Answers a box that is still open with its default button, so a test that finds the
// box misbehaving fails instead of hanging in the box's loop. A box left disabled
// takes no click at all; it is simply finished.
inline void answerIfStillOpen(QMessageBox* box)
{
    if (!box || !box->isVisible())
        return;
    QAbstractButton* button = box->defaultButton();
    if (!button)
        button = box->buttons().constFirst();
    if (button->isEnabled())
        button->click();
    else
        box->done(QMessageBox::Cancel);
}

// Runs `action` once the box captioned `caption` is open. A box that never opens, or
// is still open well after its action, fails the test and is answered, so
// the test goes on instead of hanging.
inline void whenOpen(const QString& caption, std::function<void(QMessageBox*)> action)
{
    auto* poll = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, caption, action, waited] {
        QMessageBox* box = openBox(caption);
        if (!box && ++*waited < 500)
            return;
        poll->stop();
        poll->deleteLater();
        if (box) {
            QTimer::singleShot(15000, box, [box] {
                if (!box->isVisible())
                    return;
                QTest::qFail("A box was left open", __FILE__, __LINE__);
                answerIfStillOpen(box);
            });
            action(box);
            return;
        }
        const QByteArray message = "No box captioned \"" + caption.toUtf8() + "\" opened";
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows)
            answerIfStillOpen(qobject_cast<QMessageBox*>(window));
    });
    poll->start(10);
}

} // namespace BoxDriver
