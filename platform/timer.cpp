/*
 * Wraps a Qt timer so that enabling is idempotent, and counts running timers in a file-wide
 * counter that a test limit can cap to force OutOfResourcesError. Each expiry arrives as a
 * timerEvent and passes through tick to runHandler.
 */
#include "platform/timer.h"

#include "platform/errorreport.h"
#include "platform/errors.h"

#include <QTimerEvent>

namespace {
int timerLimit = -1;
int runningTimers = 0;
} // namespace

Timer::Timer(int intervalMs, std::function<void()> onTimer, QObject* owner)
    : QObject(owner), intervalMs_(intervalMs), onTimer_(std::move(onTimer))
{}

Timer::~Timer()
{
    setEnabled(false);
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == this->enabled())
        return;
    if (!enabled) {
        killTimer(timerId_);
        timerId_ = 0;
        --runningTimers;
        return;
    }
    // With a limit of 2 and two timers already running, a third enable throws before any timer is
    // started.
    if (timerLimit >= 0 && runningTimers >= timerLimit)
        throw OutOfResourcesError(QStringLiteral("Nicht genügend Timer verfügbar"));
    // Coarse timers may fire up to 5 % early; the boot timeline counts on exact periods.
    timerId_ = startTimer(intervalMs_, Qt::PreciseTimer);
    if (timerId_ == 0)
        throw OutOfResourcesError(QStringLiteral("Nicht genügend Timer verfügbar"));
    ++runningTimers;
}

void Timer::tick()
{
    runHandler(onTimer_);
}

void Timer::setTimerLimitForTesting(int count)
{
    timerLimit = count;
}

void Timer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timerId_)
        tick();
}
