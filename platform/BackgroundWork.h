#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <stop_token>
#include <type_traits>
#include <utility>

class QThreadPool;

// Work that must not hold the UI thread (network reads, the owner's mail, reports over a range,
// file checks) runs through Run, on a thread pool the program owns:
// - the work gets a stop token, which is set when its asker is destroyed and at the program's
//   end; long reads hand it on (HttpGet and the mail client stop their transfer on it);
// - its result comes back on the asker's thread through a QFutureWatcher that is a child of the
//   asker, so it is dropped once the asker is gone;
// - StopAll, called as the program ends, sets every token and waits a bounded time; work that
//   still runs after that is abandoned by ending the process at once, never by destroying its
//   running thread.
namespace BackgroundWork {

namespace detail {
// The program's pool, made on first use.
QThreadPool *Pool();
// A stop source that StopAll also sets; Forget drops it once its work has ended.
std::stop_source Register();
void Forget(const std::stop_source &source);
} // namespace detail

// Runs work(stop_token) off the calling thread and then done(result) on the asker's thread,
// unless the asker is destroyed first. The work must not touch widgets or the asker.
template<typename Work, typename Done> void Run(QObject *asker, Work work, Done done)
{
    using Result = std::invoke_result_t<Work, std::stop_token>;
    std::stop_source stop = detail::Register();
    auto *watcher = new QFutureWatcher<Result>(asker);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, done = std::move(done)]() mutable {
                         watcher->deleteLater();
                         if constexpr (std::is_void_v<Result>) {
                             done();
                         } else {
                             Result result = watcher->result();
                             done(std::move(result));
                         }
                     });
    // An asker that goes away no longer wants the result: the work may stop early.
    QObject::connect(watcher, &QObject::destroyed, [stop]() mutable { stop.request_stop(); });
    watcher->setFuture(QtConcurrent::run(detail::Pool(), [work = std::move(work), stop]() {
        struct ForgetOnEnd
        {
            std::stop_source source;
            ~ForgetOnEnd() { detail::Forget(source); }
        } forget{stop};
        return work(stop.get_token());
    }));
}

// Whether any work has not ended yet.
bool IsBusy();

// At the program's end: sets every stop token and waits up to timeoutMs for the work to end.
// When some still runs, the process ends at once with exitCode (after flushing the standard
// streams), so that no thread is destroyed while it runs.
void StopAll(int exitCode, int timeoutMs = 3000);

} // namespace BackgroundWork
