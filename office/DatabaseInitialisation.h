#pragma once

#include <QString>

class DatabaseConnection;

enum class InitialisationResult {
    Emptied, // back-up written, the six tables emptied
    TablesInUse, // a table is in use or timed out: nothing done
    BackupFailed, // no back-up copy: nothing emptied
    Failed, // a table could not be emptied: nothing emptied (the back-up stays)
};

// Empties 奖品, 兑奖记录, 会员, 酒水账单, 商品 and 账单, in this order and in one transaction, so
// that either all six are emptied or none; 登陆表, 设置 and 桌台 stay. Refuses while a table is in
// use or timed out, since emptying 账单 restarts the bill serials that such a table's visit still
// holds. Takes a back-up copy of the database file first, as the back-up menu item does.
InitialisationResult InitialiseDatabaseTables(DatabaseConnection &connection);
