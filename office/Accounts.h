#pragma once

#include <QString>
#include <QVector>

class DatabaseConnection;

// What the accounts window sends for an account.
struct AccountInput
{
    QString name; // 用户姓名
    QString password; // typed; stored as a PasswordHash, empty on modify keeps the stored one
    QString permissionFlags; // 操作权限
    QString type; // 类型
    QString remark; // 备注
};

enum class AccountResult {
    Done,
    EmptyName, // add or modify without an account name
    Duplicate, // the name belongs to another account
    // The name holds characters GBK cannot hold (CharactersGbkCannotHold): Configuration.ini,
    // which remembers the sign-ins, could not name it.
    UnsavableName,
    NoAccount, // no account chosen
    // The last account that holds the right to manage accounts and can sign in (it has a
    // password) would be deleted or lose that right.
    LastAdministrator,
    Failed, // the statement failed or changed no row
};

// The 操作权限 text of the ticks in item order: "1|" ticked, "0|" not.
QString PermissionFlagsText(const QVector<bool> &ticks);

// The ticks of the first count items of a stored 操作权限 text: a member that is a number
// other than 0 ticks its item; 0, an empty, non-numeric or missing member does not.
QVector<bool> PermissionTicks(const QString &flagsText, int count);

// An account as the accounts window lists it (never its password).
struct AccountRow
{
    QString id; // the text of 登陆表.id
    QString name; // 用户姓名
    QString type; // 类型
    QString remark; // 备注
    QString permissionFlags; // 操作权限
};

// Every 登陆表 row, in key order; empty (and logged) when the table cannot be read.
QVector<AccountRow> ListAccounts(DatabaseConnection &connection);

// Inserts an account; a name already stored is refused as a duplicate.
AccountResult AddAccount(DatabaseConnection &connection, const AccountInput &account);

// Rewrites the account with the given key (the text of 登陆表.id). An empty name is refused,
// as AddAccount refuses it.
AccountResult ModifyAccount(DatabaseConnection &connection, const QString &id,
                            const AccountInput &account);

AccountResult DeleteAccount(DatabaseConnection &connection, const QString &id);

// After a sign-in with a password that is stored plain, stores its PasswordHash in its place.
bool UpgradePlainPassword(DatabaseConnection &connection, qint64 id, const QString &password);
