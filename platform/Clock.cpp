#include "platform/Clock.h"

namespace {
std::function<QDateTime()> &TestClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime CurrentDateTime()
{
    return TestClock() ? TestClock()() : QDateTime::currentDateTime();
}

void SetClockForTests(std::function<QDateTime()> clock)
{
    TestClock() = std::move(clock);
}
