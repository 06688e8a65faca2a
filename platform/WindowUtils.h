#pragma once

#include <QString>
#include <QVector>
#include <cstdint>

class QWidget;

// Gives the window a rounded-rectangle mask the size of its client area.
void SetRoundWindowRegion(QWidget *window, int cornerWidth, int cornerHeight);

// A visible top-level window of the desktop session (X11); lists are empty elsewhere.
struct TopWindowInfo
{
    quint32 handle = 0;
    quint32 processId = 0;
    quint32 threadId = 0; // X11 does not tell it: always 0
    QString title;
    QString className;
};

int EnumerateTopWindows(QVector<TopWindowInfo> &list);
quint32 FindWindowOfProcess(quint32 processId);
quint32 FindWindowByTitlePart(const QString &titlePart, const QString &className);
quint32 FindWindowByModuleName(const QString &moduleName);
// Name of the process's executable file, or the empty text.
QString GetProcessModuleName(quint32 processId);
// Shows, restores and raises another program's window.
void ActivateWindow(quint32 handle);

// A message box owned by this process's first visible window; the title defaults to
// "友情提醒". Goes through the message seam.
int ShowOwnedMessageBox(const QString &text, int style, const QString &title = {});

// Caps Lock state of the keyboard where the session tells it, else false.
bool IsCapsLockOn();
