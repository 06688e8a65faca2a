#include "platform/PrintJobs.h"

#include "platform/BackgroundWork.h"
#include "platform/PlatformLog.h"

#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace {

// One conversation with the print server at a time: Qt PrintSupport's printer list is made on
// first use without a lock, and a hung server then holds one thread, not one per job.
std::timed_mutex &PrintServerTurn()
{
    static std::timed_mutex turn;
    return turn;
}

std::atomic<int> waiting{0};

// The answer of one job, given once: by the job or by the time limit, whichever comes first.
class Answer
{
public:
    explicit Answer(std::function<void(bool)> done) : done(std::move(done)) { ++waiting; }
    ~Answer()
    {
        if (!given) // the asker went first
            --waiting;
    }
    Answer(const Answer &) = delete;
    Answer &operator=(const Answer &) = delete;

    bool Given() const { return given; }
    void Give(bool printed)
    {
        if (given)
            return;
        given = true;
        --waiting;
        done(printed);
    }

private:
    std::function<void(bool)> done;
    bool given = false;
};

} // namespace

namespace PrintJobs {

void Run(QObject *asker, std::function<bool()> job, std::function<void(bool printed)> done)
{
    auto answer = std::make_shared<Answer>(std::move(done));
    QTimer::singleShot(timeLimitMs, asker, [answer] {
        if (answer->Given())
            return;
        qCWarning(lcPlatform) << "the print job did not end within" << timeLimitMs
                              << "ms; taken as not printed";
        answer->Give(false);
    });
    BackgroundWork::Run(
        asker,
        [job = std::move(job)](std::stop_token) {
            std::unique_lock turn(PrintServerTurn(), std::defer_lock);
            if (!turn.try_lock_for(std::chrono::milliseconds(timeLimitMs))) {
                qCWarning(lcPlatform) << "an earlier print job still holds the print server; "
                                         "this one is not printed";
                return false;
            }
            return job();
        },
        [answer](bool printed) { answer->Give(printed); });
}

int Waiting()
{
    return waiting;
}

} // namespace PrintJobs
