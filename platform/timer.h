#pragma once

#include <QObject>
#include <functional>

// A timer in the manner the handlers expect: enabling an enabled timer changes
// nothing and keeps its period; disabling and enabling again restarts the period.
// Ticks are precise to the millisecond and run their handler through runHandler.
class Timer : public QObject
{
    Q_OBJECT
public:
    Timer(int intervalMs, std::function<void()> onTimer, QObject* owner);
    ~Timer() override;

    // Raises OutOfResourcesError("Nicht genügend Timer verfügbar") when no timer can be had.
    void setEnabled(bool enabled);
    bool enabled() const { return timerId_ != 0; }
    int interval() const { return intervalMs_; }

    // Runs one tick now, exactly as the timer service would.
    void tick();

    // Fault injection for tests: at most `count` timers may run at once; -1 lifts the limit.
    static void setTimerLimitForTesting(int count);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int intervalMs_;
    std::function<void()> onTimer_;
    int timerId_ = 0;
};
