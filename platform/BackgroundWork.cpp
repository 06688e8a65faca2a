/*
 * Holds the state behind BackgroundWork::Run: one thread pool made lazily and the stop sources of
 * unfinished work, both under one mutex. StopAll sets every source, then either deletes the pool
 * or ends the process.
 */
#include "platform/BackgroundWork.h"

#include "platform/PlatformLog.h"

#include <QMutex>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QMutex &StateMutex()
{
    static QMutex mutex;
    return mutex;
}

// Never destroyed by a static destructor: StopAll deletes it once its threads have ended.
QThreadPool *&PoolInstance()
{
    static QThreadPool *pool = nullptr;
    return pool;
}

std::vector<std::stop_source> &Running()
{
    // Never freed, so the list still exists for any Forget that runs during static destruction.
    static auto *running = new std::vector<std::stop_source>;
    return *running;
}

} // namespace

namespace BackgroundWork {

namespace detail {

QThreadPool *Pool()
{
    QMutexLocker lock(&StateMutex());
    if (!PoolInstance())
        PoolInstance() = new QThreadPool;
    return PoolInstance();
}

std::stop_source Register()
{
    QMutexLocker lock(&StateMutex());
    Running().emplace_back();
    return Running().back();
}

void Forget(const std::stop_source &source)
{
    QMutexLocker lock(&StateMutex());
    // stop_source equality means shared state, so only the copy Register made for this work is
    // removed.
    std::erase(Running(), source);
}

} // namespace detail

bool IsBusy()
{
    QMutexLocker lock(&StateMutex());
    return !Running().empty();
}

void StopAll(int exitCode, int timeoutMs)
{
    QThreadPool *pool = nullptr;
    {
        QMutexLocker lock(&StateMutex());
        for (std::stop_source &source : Running())
            source.request_stop();
        pool = PoolInstance();
    }
    if (!pool)
        return;
    if (pool->waitForDone(timeoutMs)) {
        QMutexLocker lock(&StateMutex());
        delete PoolInstance();
        PoolInstance() = nullptr;
        return;
    }
    qCWarning(lcPlatform) << "work off the UI thread did not stop within" << timeoutMs
                          << "ms; ending the program without waiting for it";
    std::fflush(nullptr);
    // _Exit runs no static destructors or atexit handlers, hence the flush of the C streams just
    // before.
    std::_Exit(exitCode);
}

} // namespace BackgroundWork
