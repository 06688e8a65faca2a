#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <functional>

// Runs the event loop until done() holds or deadlineMs have passed, and gives the longest time
// between two ticks of a 5 ms timer meanwhile: how long the UI thread was held at most.
inline qint64 LongestEventLoopGapMs(const std::function<bool()> &done, int deadlineMs)
{
    QEventLoop loop;
    QTimer tick;
    QElapsedTimer sinceTick;
    QElapsedTimer sinceStart;
    qint64 longestGapMs = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, sinceTick.restart());
        if (done() || sinceStart.elapsed() > deadlineMs)
            loop.quit();
    });
    sinceStart.start();
    sinceTick.start();
    tick.start(5);
    loop.exec();
    return longestGapMs;
}
