#pragma once

#include <QString>

// Checks of a database file that no unit has open (a back-up about to be restored). Each opens
// the file read-only on an SQLCipher handle of its own, shared with no logical unit, so that
// they may run off the UI thread; nothing is written.

// Whether the file's first page opens with the password. Nothing beyond the first page is read,
// so a file of which only the first pages have been copied so far (the rest a hole of the
// source's length) passes as well.
bool FirstPageOpensWithKey(const QString &filePath, const QString &password, QString &error);

// Whether the file is a whole database of this version that opens with the password: it passes
// SQLite's quick check, each of the nine tables has the columns of a new database (names, kinds,
// defaults and keys, in order), every trigger is one a new database has, word for word, there is
// no view and no unique index beyond the tables' own constraints (other indexes are allowed,
// and so is their absence), and the 设置 row 编号 1 is there.
bool IsWholeDatabaseOfThisVersion(const QString &filePath, const QString &password, QString &error);
