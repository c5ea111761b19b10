#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// Takes input away from every visible top-level window of the program that still
// takes input, except `keep`, for as long as it lives. Unlike disabling, nothing is
// greyed out and timers and painting go on. On release exactly those windows take
// input again and the window that was active before becomes active again.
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
    QList<QPointer<QWidget>> blocked_;
    QPointer<QWidget> previouslyActive_;
    bool released_ = false;
};
