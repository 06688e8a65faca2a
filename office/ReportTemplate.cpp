/*
 * Fills {$name$} placeholders from a hash in one left-to-right pass and escapes text for an HTML
 * page. Values already inserted are never searched again.
 */
#include "office/ReportTemplate.h"

QString FillTemplate(const QString &text, const QHash<QString, QString> &values)
{
    static const QString open = QStringLiteral("{$");
    static const QString close = QStringLiteral("$}");
    QString filled;
    filled.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype start = text.indexOf(open, from);
        // Without a closing mark after an opening, the rest is copied as is. Example: in "{$x
        // {$a$}" the first name is "x {$a"; it is not found, so only "{$" is kept, and the search
        // resumes where "{$a$}" is then filled.
        const qsizetype end = start < 0 ? -1 : text.indexOf(close, start + open.size());
        if (end < 0)
            break;
        const QString name = text.mid(start + open.size(), end - start - open.size());
        filled += QStringView(text).mid(from, start - from);
        const auto value = values.constFind(name);
        if (value != values.constEnd()) {
            filled += *value;
            from = end + close.size();
        } else {
            // Not ours: kept, and the search goes on after its opening.
            filled += open;
            from = start + open.size();
        }
    }
    filled += QStringView(text).mid(from);
    return filled;
}

QString EscapeHtml(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // Each character is mapped once, so the & of a reference just written is never escaped again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            escaped += QLatin1String("&amp;");
            break;
        case u'<':
            escaped += QLatin1String("&lt;");
            break;
        case u'>':
            escaped += QLatin1String("&gt;");
            break;
        case u'"':
            escaped += QLatin1String("&quot;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}
