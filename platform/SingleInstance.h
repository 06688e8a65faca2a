#pragma once

#include <QString>

// The single-instance guard: a lock (flock) on a file named after the event name, in a folder
// that only this account can write: the folder set with SetSingleInstanceFolder, else the
// user's runtime folder (XDG_RUNTIME_DIR, when it is this account's alone), else the run folder.
// The lock dies with its process, even by a crash. Only a live process of this account holding
// the lock blocks a start: a file left by a dead process, or one that another account planted,
// does not. What the program shows when another instance runs is EnsureSingleInstance's
// (platform/SingleInstanceWindows.h).

// Takes the guard of that name, held until this process ends. Returns false only when another
// live process holds it; when no guard can be made (no writable folder) the caller runs
// unguarded and true is returned. Taking a guard this process holds already returns true.
bool TakeSingleInstanceGuard(const QString &eventName);

// Whether this process holds the guard of that name (false when it runs unguarded): only then
// may it take what an earlier instance left half-written for its own.
bool HoldsSingleInstanceGuard(const QString &eventName);

// Whether another process holds the guard of that name (no message, no exit).
bool IsAnotherInstanceRunning(const QString &eventName);

// The folder where the guards are kept now; empty when there is none.
QString SingleInstanceFolder();

void SetSingleInstanceFolder(const QString &folder);
