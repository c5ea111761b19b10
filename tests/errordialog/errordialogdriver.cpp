/*
 * Helpers that let tests reach Form2's controls by object name and run the dialog modally while
 * injecting actions. showModalAndDrive queues `drive` to run once ShowModal's wait is handling
 * events, then arms a zero-delay check. If that check fires, the dialog did not close on its own,
 * so the run records that and the boxes shown so far, then closes Form2 to end the wait.
 */
#include "tests/errordialog/errordialogdriver.h"

#include "errordialog/Zelvora2000_Demo_ErrorForm.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;

QPushButton* button(int number)
{
    // The lookup is by object name, so 3 gives "Button3". A number with no such child gives null.
    return Form2->findChild<QPushButton*>(u"Button%1"_s.arg(number));
}

QCheckBox* checkBox(int number)
{
    return Form2->findChild<QCheckBox*>(u"CheckBox%1"_s.arg(number));
}

void tick(const QList<int>& checkBoxNumbers)
{
    for (int number : checkBoxNumbers)
        checkBox(number)->setChecked(true);
}

void requestClose(CloseBy how)
{
    if (how == CloseBy::Method)
        Form2->close();
    else
        Form2->windowHandle()->close(); // delivered as the window manager's close box would
}

QString describe(const QString& text, const QString& caption, unsigned type)
{
    // Caption comes first, then text, then the type as two lowercase hex digits; type 0x5 gives
    // "0x05".
    return u"%1 | %2 | 0x%3"_s.arg(caption, text).arg(type, 2, 16, QLatin1Char('0'));
}

QStringList describe(const QList<MessageBoxRequest>& requests)
{
    QStringList result;
    for (const MessageBoxRequest& request : requests)
        result.append(describe(request.text, request.caption, request.type));
    return result;
}

ModalRun showModalAndDrive(const ScriptedMessageBox& boxes, const std::function<void()>& drive)
{
    ModalRun run;
    QTimer stillOpenCheck;
    stillOpenCheck.setSingleShot(true);
    // Captures by reference, which is sound because the timer and `run` live on this frame and
    // ShowModal returns before the frame ends.
    QObject::connect(&stillOpenCheck, &QTimer::timeout, [&] {
        run.closedByItself = false;
        run.boxesWhileOpen = describe(boxes.shown);
        Form2->close();
    });
    QTimer::singleShot(0, Form2, [&] {
        drive();
        // The check is started only after `drive`, so the zero timer fires once the events `drive`
        // queued have been handled. If `drive` closed the dialog, ShowModal returns and the timer
        // is destroyed with this frame before it fires, so closedByItself keeps its default of
        // true.
        stillOpenCheck.start(0);
    });
    Form2->ShowModal();
    return run;
}
