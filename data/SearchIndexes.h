#pragma once

#include <QStringList>

class DatabaseConnection;

// The indexes the searches of a year of trade need: bills and goods lines by serial, bills by
// time and members by card number. Their names: 账单_流水编号, 账单_时间, 酒水账单_流水编号
// and 会员_卡号.
QStringList SearchIndexNames();

// Adds whichever of them the open database lacks, in one transaction (nested in one already
// open on the file); an index already there is left as it is. False, with the engine's error
// logged, when they cannot be added: the database then works as before, only slower.
bool AddSearchIndexes(DatabaseConnection &connection);
