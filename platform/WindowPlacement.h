#pragma once

#include <QMargins>

class QWidget;

// Keeps every window wholly on the screen it is shown on, so that a till with a small screen
// (1024 x 768) sees each window's edges, status bar and buttons.
//
// A window that fits keeps its place, moved only as far as needed to lie inside the screen's
// available area (dialogs without a place of their own are centred on their owner by the
// toolkit). A window larger than that area opens maximised when it lays itself out anew on a
// resize (a main window), otherwise it is shrunk to the area and placed at its top-left.

// Installs the placement for every window the application shows; once is enough.
void InstallWindowPlacement();

// Places one top-level window as above; the placement calls it when the window is shown.
void FitWindowOnScreen(QWidget *window);

// The frame the window manager is expected to draw around a window: the measured one once
// the window has been mapped, and never less than a usual title bar and border.
QMargins ExpectedFrameMargins(const QWidget *window);
