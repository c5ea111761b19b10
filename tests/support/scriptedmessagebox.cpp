#include "tests/support/scriptedmessagebox.h"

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

int ScriptedMessageBox::present(const MessageBoxRequest& request)
{
    shown.append(request);
    if (script_.isEmpty())
        return firstButtonOf(request.type);
    const Step step = script_.takeFirst();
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

int firstButtonOf(unsigned type)
{
    switch (type & 0x0F) {
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}
