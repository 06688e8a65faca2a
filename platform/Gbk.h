#pragma once

#include <QByteArray>
#include <QString>

// GBK (code page 936) through ICU. Bytes that are no GBK decode to U+FFFD; characters GBK
// cannot hold encode as "?".
QByteArray ToGbk(const QString &text);
QString FromGbk(const QByteArray &bytes);

// Whether every byte sequence is a GBK character (no byte would decode to U+FFFD).
bool IsGbk(const QByteArray &bytes);

// Byte length of a text in GBK.
int GbkLength(const QString &text);

// The characters of a text that GBK cannot hold, each once, in the order they first appear.
QString CharactersGbkCannotHold(const QString &text);
