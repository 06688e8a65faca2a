/*
 * Finds the owner by scanning the top-level windows and taking the first QMainWindow; if there is
 * none, it falls back to the active window.
 */
#include "frontofhouse/SalesWindowOwner.h"

#include <QApplication>
#include <QMainWindow>

QWidget *SalesWindowOwner()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<QMainWindow *>(window))
            return window;
    }
    return QApplication::activeWindow();
}
