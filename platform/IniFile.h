#pragma once

#include <QString>
#include <QStringList>

// INI files in GBK without a byte-order mark, read and written the way the Windows profile
// functions do: sections and keys keep their order, a write changes one value in place and
// keeps the rest of the file as it was. Keys and sections compare without regard to case.
// A missing file reads as empty; a file with bytes that are no GBK still reads.
QString ReadIniValue(const QString &filePath, const QString &section, const QString &key,
                     const QString &fallback = {});

// Creates the file (and section) when missing. Returns false when the file cannot be written.
bool WriteIniValue(const QString &filePath, const QString &section, const QString &key,
                   const QString &value);

// Section names in file order.
QStringList ReadIniSections(const QString &filePath);
