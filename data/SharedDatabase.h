#pragma once

#include "data/Database.h"

// The program's database units, one global object through which every window reaches the file.
struct SharedDatabase
{
    DatabaseConnection 数据库连接1;
    DatabaseConnection 结算数据库连接;
    DatabaseConnection 会员数据库连接;
};

extern SharedDatabase sharedDatabase;

// (Re)opens the three connections on the configured file.
// Returns whether 数据库连接1 connected; a window that calls it tells the user
// ("数据库连接失败") when it did not.
bool ConnectSharedDatabase();

// 数据库连接1, opened again first when it is closed. The card change and the member window's exit
// close it while a modeless window may stay open and read on; a failed open is logged, and the
// statements then fail as on a closed connection.
DatabaseConnection &OpenGeneralConnection();

// Reads 设置 on 数据库连接1 and fills currentSettings from its first row.
void LoadCurrentSettings();
