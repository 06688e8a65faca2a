#pragma once

#include <QString>

// The calculator and the text editor of the tool bar. Their command lines come from setup.ini,
// section 配置, keys 计算器 and 记事本; without a value the desktop's own calculator and text
// editor are taken. The program starts detached, without a shell (the command line is split
// into the program and its arguments at blanks; double quotes group, nothing else is special), and
// nobody waits for it or checks that it started.
void RunCalculator();
void RunNotepad();

QString CalculatorCommand();
QString NotepadCommand();

// Starts a command line detached; false when it is empty or could not be started.
bool StartDetachedCommand(const QString &commandLine);
