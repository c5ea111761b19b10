/*
 * Implements the scripted presenter: while an instance exists, it receives message box requests,
 * records each one in shown and answers with the next queued step.
 */
#include "tests/support/scriptedmessagebox.h"

#include <QTest>

ScriptedMessageBox::ScriptedMessageBox()
{
    setMessageBoxPresenter(this);
}

ScriptedMessageBox::~ScriptedMessageBox()
{
    setMessageBoxPresenter(nullptr);
}

void ScriptedMessageBox::answer(int result, std::function<void()> whileOpen)
{
    script_.append({result, std::move(whileOpen)});
}

void ScriptedMessageBox::answer(int result, int count)
{
    for (int i = 0; i < count; ++i)
        answer(result);
}

int ScriptedMessageBox::present(const MessageBoxRequest& request)
{
    shown.append(request);
    // An unscripted box is still recorded, fails the test and is answered, so that the caller can
    // go on.
    if (script_.isEmpty()) {
        const QByteArray message = "A box the test did not script: \"" + request.caption.toUtf8() + "\", \"" +
                                   request.text.toUtf8() + "\"";
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        return closingAnswerOf(request.type);
    }
    const Step step = script_.takeFirst();
    // Runs while the caller is still inside the box call, before the answer returns.
    if (step.whileOpen)
        step.whileOpen();
    return step.answer;
}

QStringList ScriptedMessageBox::texts() const
{
    QStringList result;
    for (const auto& request : shown)
        result.append(request.text);
    return result;
}

int closingAnswerOf(unsigned type)
{
    // The low four bits select the button set.
    switch (type & 0x0F) {
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_RETRYCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}
