#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// Takes input away from every visible top-level window of the program that still
// takes input, except `keep`, for as long as it lives. Unlike disabling, nothing is
// greyed out and timers and painting go on. A blocked window refuses every close
// request, the user's and the program's own alike. On release exactly those windows
// take input again and the window that was active before becomes active again.
//
// Blocks nest with the waiting loops that hold them, so they are released innermost
// first; a release out of that order is a fault and asserts.
class InputBlock
{
public:
    explicit InputBlock(QWidget* keep);
    ~InputBlock();
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

    // Gives input back now instead of at destruction (the modal show needs the order).
    void release();

    static bool isBlocked(const QWidget* window);

private:
    class Filter;

    QPointer<QWidget> keep_;
    // Guarded, so a window destroyed while blocked leaves no address behind that a
    // later window could be mistaken for.
    QList<QPointer<QWidget>> blocked_;
    QPointer<QWidget> previouslyActive_;
    bool released_ = false;
};
