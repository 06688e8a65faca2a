#pragma once

#include <QString>

// Returns when no other instance of the program runs (the guard is then held until this
// process ends). Otherwise, in message mode, shows the message ("对不起,该进程已打开!" when
// none is given) with the title "友情提醒" and style 16; in activate mode raises the other
// instance's window; then ends the program with exit code 0.
//
// The guard is a lock (flock) on a file named after the event name, in a folder that only this
// account can write: the folder set with SetSingleInstanceFolder, else the user's runtime
// folder (XDG_RUNTIME_DIR, when it is this account's alone), else the run folder. The lock dies
// with its process, even by a crash. Only a live process of this account holding the lock
// blocks a start: a file left by a dead process, or one that another account planted, does not.
void EnsureSingleInstance(const QString &eventName, bool messageMode,
                          const QString &messageText = {}, const QString &titlePart = {},
                          const QString &className = {});

// Whether another process holds the guard of that name (no message, no exit).
bool IsAnotherInstanceRunning(const QString &eventName);

// The folder where the guards are kept now; empty when there is none.
QString SingleInstanceFolder();

void SetSingleInstanceFolder(const QString &folder);
