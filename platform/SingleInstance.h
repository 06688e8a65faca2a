#pragma once

#include <QString>

// Returns when no other instance of the program runs (the lock is then held until this
// process ends). Otherwise, in message mode, shows the message ("对不起,该进程已打开!" when
// none is given) with the title "友情提醒" and style 16; in activate mode raises the other
// instance's window; then ends the program with exit code 0.
//
// The guard is a lock file named after the event name in the temporary folder (or the folder
// set with SetSingleInstanceFolder), released when the process ends, even by a crash.
void EnsureSingleInstance(const QString &eventName, bool messageMode,
                          const QString &messageText = {}, const QString &titlePart = {},
                          const QString &className = {});

// Whether another process holds the guard of that name (no message, no exit).
bool IsAnotherInstanceRunning(const QString &eventName);

void SetSingleInstanceFolder(const QString &folder);
