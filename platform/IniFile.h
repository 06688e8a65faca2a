#pragma once

#include "platform/PrivateFile.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// INI files in GBK without a byte-order mark, read and written the way the Windows profile
// functions do: sections and keys keep their order, a write changes one value in place and
// keeps the rest of the file as it was. Keys and sections compare without regard to case.
// A missing file reads as empty; a file with bytes that are no GBK still reads.
//
// Layout of what a write adds: "key=value" CR LF behind the section's last entry; a new
// section at the end of the file, after one blank line when the file's last line is not
// blank. Lines the write does not change keep their bytes and line ends. Names and values are
// read without surrounding blanks.
QString ReadIniValue(const QString &filePath, const QString &section, const QString &key,
                     const QString &fallback = {});

// The values of several keys of one section, from one reading of the file, in the order of
// `keys`: an empty optional for a key (or section) the file does not hold, as ReadIniValue
// would answer its fallback.
QList<std::optional<QString>> ReadIniValues(const QString &filePath, const QString &section,
                                            const QStringList &keys);

// Creates the file (and section) when missing. The whole file is written anew through
// WritePrivateFile (mode 0600, a link at the name replaced): on failure the old file stays as it
// was and the result tells why. A file that exists but cannot be read is not written.
WriteResult WriteIniValue(const QString &filePath, const QString &section, const QString &key,
                          const QString &value);

// Several keys of one section in one write: all of them are saved, or none.
WriteResult WriteIniValues(const QString &filePath, const QString &section,
                           const QList<std::pair<QString, QString>> &values);

// Whether a section or key of that name, once written, is found again by that name: false for
// characters GBK cannot hold, line breaks and blanks at either end.
bool IniCanHoldName(const QString &name);

// Section names in file order.
QStringList ReadIniSections(const QString &filePath);

// Whether the file can be read as GBK: no UTF-8 byte-order mark, not text saved as UTF-8, and
// every section and key name made of GBK characters. A missing file counts as GBK.
bool IsGbkIniFile(const QString &filePath);

// Values are single lines: a line break in a name or value is written as a space. A text of
// several lines (such as the memo) is stored as EncodeIniLine of it and read back unchanged with
// DecodeIniLine: backslash becomes "\\", CR "\r", LF "\n", tab "\t", a space at either end
// "\s" (the reader drops blanks there), and other blanks at the ends, control characters and
// characters that GBK cannot hold "\uXXXX" (UTF-16 units).
QString EncodeIniLine(const QString &text);
QString DecodeIniLine(const QString &encoded);
