#pragma once

#include "platform/messagebox.h"

#include <QList>
#include <functional>

// Stands in for the real boxes in behaviour tests: records every request and answers
// from a script. A step may act while its box "waits" (deliver a tick, click a button,
// request a close), which is how tests reach the nested cases.
class ScriptedMessageBox : public MessageBoxPresenter
{
public:
    struct Step
    {
        int answer = IDOK;
        std::function<void()> whileOpen;
    };

    ScriptedMessageBox();
    ~ScriptedMessageBox() override;

    // Queues answers in order; boxes beyond the script are answered with the box's
    // first button (what Enter would do).
    void answer(int result, std::function<void()> whileOpen = {});

    int present(const MessageBoxRequest& request) override;

    QList<MessageBoxRequest> shown;
    // Texts only, in order: what most assertions compare.
    QStringList texts() const;

private:
    QList<Step> script_;
};

// The answer Enter gives: the first button of the box's set.
int firstButtonOf(unsigned type);
