#pragma once

#include <QObject>
#include <functional>

// Print jobs (tickets, reports) talk to the print server, which may not answer for as long as
// it is stopped or hung; so they never run on the UI thread.
namespace PrintJobs {

// How long a job may take before it counts as not printed. Handing a ticket or a report to a
// working print server takes well under a second; the first job also loads Qt PrintSupport,
// CUPS and the fonts, which takes a few seconds on a loaded machine. Past this the cashier is
// told at once instead of waiting for a server that may never answer.
inline constexpr int timeLimitMs = 10000;

// Runs job off the UI thread (BackgroundWork), one print job at a time, and then done(printed)
// once on the asker's thread: with the job's result, or with false when the time limit passes
// first. A job still running then is left to end by itself and its result is dropped; a job
// that cannot start within the time limit, because an earlier one still holds the print
// server, gives up with false. Nothing runs when the asker is destroyed first.
void Run(QObject *asker, std::function<bool()> job, std::function<void(bool printed)> done);

// Jobs whose done has not run yet (and whose asker still exists).
int Waiting();

} // namespace PrintJobs
