#pragma once

#include <QString>

// Booleans kept in the database and INI files.
inline const QString trueText = QStringLiteral("真");
inline const QString falseText = QStringLiteral("假");

// Only "真" is true; any other text counts as false.
inline bool IsTrueText(const QString &text)
{
    return text == trueText;
}

inline QString BooleanText(bool value)
{
    return value ? trueText : falseText;
}
