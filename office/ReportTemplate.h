#pragma once

#include <QHash>
#include <QString>

// Fills the placeholders "{$name$}" of a report template in one pass: a value that itself
// holds a placeholder's text goes in as it is and is never filled again. Placeholders
// without a value stay as they are.
QString FillTemplate(const QString &text, const QHash<QString, QString> &values);

// A text for the inside of an HTML page: &, <, > and the double quote as character
// references, everything else unchanged.
QString EscapeHtml(const QString &text);
