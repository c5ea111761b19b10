#pragma once

#include "tests/support/scriptedmessagebox.h"

#include <QList>
#include <QStringList>
#include <functional>

class QCheckBox;
class QPushButton;

// Drives the real Form2 the way the boot sequence and a user would: shown modally,
// with clicks and close requests made from inside its wait.

QPushButton* button(int number);
QCheckBox* checkBox(int number);
void tick(const QList<int>& checkBoxNumbers);

enum class CloseBy { Method, CloseBox };
void requestClose(CloseBy how);

// One line per box, caption, text and type, so a comparison shows what differs.
QString describe(const QString& text, const QString& caption, unsigned type);
QStringList describe(const QList<MessageBoxRequest>& requests);

struct ModalRun
{
    bool closedByItself = true;
    // The boxes shown before the test had to close the dialog itself.
    QStringList boxesWhileOpen;
};

// Shows Form2 modally and runs `drive` from inside its wait. If the dialog is still shown
// once the events `drive` caused have been handled, the test closes it so the wait ends.
ModalRun showModalAndDrive(const ScriptedMessageBox& boxes, const std::function<void()>& drive);
