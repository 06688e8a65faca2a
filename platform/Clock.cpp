#include "platform/Clock.h"

#include <mutex>

namespace {

// Workers read the clock too (the dates of reports), while a test may replace it.
std::mutex &ClockMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<QDateTime()> &TestClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

QDateTime CurrentDateTime()
{
    std::function<QDateTime()> clock;
    {
        const std::lock_guard lock(ClockMutex());
        clock = TestClock();
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

void SetClockForTests(std::function<QDateTime()> clock)
{
    const std::lock_guard lock(ClockMutex());
    TestClock() = std::move(clock);
}
