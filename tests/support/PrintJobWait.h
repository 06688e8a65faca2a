#pragma once

#include "platform/PrintJobs.h"

#include <QTest>

// Lets the print jobs under way end and their answers (a message, if any) run: tickets print
// off the UI thread.
inline bool WaitForPrintJobs()
{
    return QTest::qWaitFor([] { return PrintJobs::Waiting() == 0; }, PrintJobs::timeLimitMs * 3);
}
