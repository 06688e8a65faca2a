#pragma once

#include <QString>

// Returns when no other instance of the program runs (the guard of platform/SingleInstance.h is
// then held until this process ends, or the instance runs unguarded when no guard can be made).
// Otherwise, in message mode, shows the message ("对不起,该进程已打开!" when none is given) with
// the title "友情提醒" and style 16; in activate mode raises the other instance's window (the
// first whose title contains titlePart and whose class is className, else the first of a
// program of this executable's name); then ends the program with exit code 0.
void EnsureSingleInstance(const QString &eventName, bool messageMode,
                          const QString &messageText = {}, const QString &titlePart = {},
                          const QString &className = {});
