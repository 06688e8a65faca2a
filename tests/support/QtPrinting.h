/*
 * gtest PrintTo overloads so that failing expectations show the contents of QString, QStringList
 * and QByteArray.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable Chinese in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

// Hex with a space between bytes, e.g. "ab" prints as "bytes 61 62".
inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << "bytes " << bytes.toHex(' ').toStdString();
}
