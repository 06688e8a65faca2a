#pragma once

#include <QDateTime>
#include <functional>

// The local date and time, behind a seam so that tests choose the moment.
QDateTime CurrentDateTime();

// Replaces the clock; an empty function restores the system clock.
void SetClockForTests(std::function<QDateTime()> clock);
