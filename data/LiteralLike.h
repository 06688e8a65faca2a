#pragma once

#include <QString>

// LIKE patterns that take a typed text literally: "%", "_" and the escape character itself
// are escaped with a backslash, to be used with "LIKE ? ESCAPE '\'".
QString EscapeLikeText(const QString &text);

// Rows whose column contains the text anywhere.
inline QString ContainsLikePattern(const QString &text)
{
    return QLatin1Char('%') + EscapeLikeText(text) + QLatin1Char('%');
}
