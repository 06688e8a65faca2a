#pragma once

#include <QColor>
#include <QString>

// The floor's text colour is kept in 设置.桌号颜色 as a Windows colour value (0x00BBGGRR)
// written in decimal, the form existing databases hold. The text is read as a number and
// truncated; an empty or non-numeric text is black.
QColor TableTextColourFromText(const QString &text);

// The same form for a colour, for the settings window to store.
QString TableTextColourToText(const QColor &colour);
