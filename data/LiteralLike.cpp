/*
 * Puts a backslash before each backslash, percent sign and underscore and copies every other
 * character unchanged.
 */
#include "data/LiteralLike.h"

QString EscapeLikeText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}
