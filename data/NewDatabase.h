#pragma once

#include <QString>
#include <QStringList>

// Creates a new encrypted database file for a new installation: the nine tables with their
// defaults and the search indexes of data/SearchIndexes.h, the 设置 row (编号 1) with working
// default values, the default account with all fourteen rights and a dozen dining tables. Fails
// when the file exists already.
//
// The file is built whole beside its place (filePath + ".part") and renamed into place only when
// it is complete, while the mark of BeginNewDatabase stands: a start interrupted at any moment
// leaves a whole database or the mark. A folder made for it, the file and its journal are
// readable by their owner only.
bool CreateNewDatabase(const QString &filePath, const QString &password,
                       const QString &defaultAccount, const QString &defaultPassword);

// The mark of a new database under way for filePath: filePath + ".new".
QString NewDatabaseMarkPath(const QString &filePath);

// A first start marks, before it writes setup.ini, that a new database is to be built here (an
// empty file, in a folder made for the owner only). While the mark stands, a later start
// knows that the first start did not finish and builds the database with the key of setup.ini.
bool BeginNewDatabase(const QString &filePath);
bool NewDatabaseBegun(const QString &filePath);

// Removes the mark and what an unfinished build left beside the database.
void DropUnfinishedNewDatabase(const QString &filePath);

// The statements that make the tables and triggers of a new database, in order: the schema of
// this version, for checking a database file against it.
QStringList NewDatabaseSchemaStatements();
