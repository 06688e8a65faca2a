#pragma once

#include <QString>

// Creates a new encrypted database file for a new installation: the nine tables with their
// defaults, the 设置 row (编号 1) with working default values, the default account with all
// fourteen rights and a dozen dining tables. Fails when the file exists already.
bool CreateNewDatabase(const QString &filePath, const QString &password,
                       const QString &defaultAccount, const QString &defaultPassword);
