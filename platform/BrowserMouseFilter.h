#pragma once

class QWidget;

// Keeps the context menu of the HTML views closed: while an HTML view (a QTextBrowser) has
// the keyboard focus, every right-button release and every context-menu request made with
// the mouse is swallowed, wherever it happens. The filter covers the whole application, is
// installed once and stays for the life of the program. The view given is the one that asks
// for it; any HTML view with the focus is protected.
void InstallBrowserMouseFilter(QWidget *htmlView);

// Whether the widget is an HTML view or lies inside one (its viewport, for instance).
bool IsInsideHtmlView(const QWidget *widget);
