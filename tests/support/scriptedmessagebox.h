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

    // Queues answers in order. A box beyond the script fails the test: it is answered
    // with the box's closing answer, so that a handler asking again until told to stop
    // ends and the test unwinds instead of hanging.
    void answer(int result, std::function<void()> whileOpen = {});
    // Queues the same answer `count` times, for boxes a test expects but need not steer.
    void answer(int result, int count);

    int present(const MessageBoxRequest& request) override;

    QList<MessageBoxRequest> shown;
    // Texts only, in order: what most assertions compare.
    QStringList texts() const;

private:
    QList<Step> script_;
};

// The answer that ends a box without a choice: Cancel where the box has it, else its
// first button.
int closingAnswerOf(unsigned type);
