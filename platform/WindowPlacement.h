#pragma once

#include <QMargins>

class QWidget;

// Keeps every window wholly on the screen it is shown on, so that a till with a small screen
// (1024 x 768) sees each window's edges, status bar and buttons.
//
// A window that fits keeps its place, moved only as far as needed to lie inside the screen's
// available area; a dialog without a place of its own (a message box) opens centred over the
// window that owns it, moved only as far as needed. A main window larger than that area is
// given the area and asked to open maximised; any other window is shrunk to the area. Where
// no window manager runs (a bare X session on a till) windows have no frame, and the windows
// shown before the main window (the stock alarm at sign-in) are raised above it.

// Installs the placement for every window the application shows; once is enough.
void InstallWindowPlacement();

// Places one top-level window as above; the placement calls it when the window is shown.
void FitWindowOnScreen(QWidget *window);

// The frame the window manager is expected to draw around a window: the measured one once
// the window has been mapped, and never less than a usual title bar and border.
QMargins ExpectedFrameMargins(const QWidget *window);
