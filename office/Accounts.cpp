/*
 * Keeps the accounts table 登陆表. It lists, adds, modifies and deletes accounts, converts permission
 * ticks to and from their stored text, and rewrites plain passwords as hashes. Modify and delete
 * first read every account into StoredAccount values and refuse a change that would remove the
 * last usable manager. Modify also checks that the key exists and that the name is free. Passwords
 * are written only through MakePasswordHash, and each failing database step is logged under
 * lcOffice.
 */
#include "office/Accounts.h"

#include "data/Database.h"
#include "data/NumberText.h"
#include "data/PasswordHash.h"
#include "data/SignedInUser.h"
#include "office/OfficeLog.h"
#include "platform/Gbk.h"

#include <cmath>
#include <optional>

namespace {

// One 登陆表 row, reduced to what the manager and name checks need.
struct StoredAccount
{
    qint64 id = 0;
    QString name;
    QString password; // as stored: a hash, or a plain password of an older database
    bool managesAccounts = false;
};

// Every account in key order, or nothing when the table cannot be read.
std::optional<QVector<StoredAccount>> ReadAccounts(DatabaseConnection &connection)
{
    Recordset rows;
    rows.Bind(&connection);
    // Key order matters: IsUsableManager treats the first row of a name, the lowest id, as the one
    // the sign-in takes.
    if (!rows.Open(QStringLiteral("SELECT id, 用户姓名, 用户密码, 操作权限 FROM 登陆表 "
                                  "ORDER BY id"))) {
        qCWarning(lcOffice) << "accounts not read:" << rows.LastError();
        return std::nullopt;
    }
    QVector<StoredAccount> accounts;
    for (; !rows.EndOfData(); rows.Next()) {
        accounts.append(
            {rows.ReadWhole(QStringLiteral("id")), rows.ReadText(QStringLiteral("用户姓名")),
             rows.ReadText(QStringLiteral("用户密码")),
             IsPermitted(SplitPermissionFlags(rows.ReadText(QStringLiteral("操作权限"))),
                         PermissionItem::PermAccounts)});
    }
    return accounts;
}

// Whether the flag text holds the account-management right, read the same way ReadAccounts reads
// the stored flags.
bool IsManagerText(const QString &flagsText)
{
    return IsPermitted(SplitPermissionFlags(flagsText), PermissionItem::PermAccounts);
}

// An account someone can sign in to and manage the accounts from: it holds the right, has a
// password (the sign-in refuses an empty one) and is the first of its name (the sign-in takes
// the first).
bool IsUsableManager(const QVector<StoredAccount> &accounts, const StoredAccount &account)
{
    if (!account.managesAccounts)
        return false;
    for (const StoredAccount &other : accounts) {
        // The first account with this name decides. With ids 3 and 7 both named "admin", only 3
        // can be usable, and only if its password is not empty.
        if (other.name == account.name)
            return other.id == account.id && !IsEmptyPassword(account.password);
    }
    return false;
}

// True when the account is the only usable manager, so that taking it away (deleting it or its
// right) would leave nobody to manage accounts or restore a back-up. Where there is no usable
// manager to begin with, nothing is refused: a change cannot make that worse.
bool IsLastManager(const QVector<StoredAccount> &accounts, qint64 id)
{
    // An unknown id finds no target and so is never the last manager.
    const StoredAccount *target = nullptr;
    for (const StoredAccount &account : accounts) {
        if (account.id == id)
            target = &account;
    }
    if (!target || !IsUsableManager(accounts, *target))
        return false;
    // Any other usable manager means this one can be changed or removed.
    for (const StoredAccount &account : accounts) {
        if (account.id != id && IsUsableManager(accounts, account))
            return false;
    }
    return true;
}

// The duplicate test for a rename skips the account's own row, so an account may keep its name.
bool NameTakenByOther(const QVector<StoredAccount> &accounts, const QString &name, qint64 id)
{
    for (const StoredAccount &account : accounts) {
        if (account.id != id && account.name == name)
            return true;
    }
    return false;
}

bool Known(const QVector<StoredAccount> &accounts, qint64 id)
{
    for (const StoredAccount &account : accounts) {
        if (account.id == id)
            return true;
    }
    return false;
}

} // namespace

// Each tick becomes one member with its trailing bar, e.g. {true, false, true} gives "1|0|1|".
QString PermissionFlagsText(const QVector<bool> &ticks)
{
    QString text;
    for (bool ticked : ticks)
        text += ticked ? QStringLiteral("1|") : QStringLiteral("0|");
    return text;
}

QVector<bool> PermissionTicks(const QString &flagsText, int count)
{
    // Members beyond count are ignored and missing ones stay unticked, e.g. "1" with count 3 gives
    // true, false, false.
    const QVector<QString> members = flagsText.split(QLatin1Char('|'));
    QVector<bool> ticks(count, false);
    // Any member whose number is more than numberTolerance from zero counts as ticked, so "2" or
    // "-1" tick as well as "1".
    for (int i = 0; i < count && i < members.size(); ++i)
        ticks[i] = std::fabs(TextToNumber(members[i])) > numberTolerance;
    return ticks;
}

QVector<AccountRow> ListAccounts(DatabaseConnection &connection)
{
    Recordset accounts;
    accounts.Bind(&connection);
    QVector<AccountRow> rows;
    // Every column is read as text, id included; a failed read is logged and lists no accounts.
    if (!accounts.Open(QStringLiteral("SELECT id, 用户姓名, 类型, 备注, 操作权限 FROM 登陆表 "
                                      "ORDER BY id"))) {
        qCWarning(lcOffice) << "accounts not listed:" << accounts.LastError();
        return rows;
    }
    for (; !accounts.EndOfData(); accounts.Next()) {
        AccountRow row;
        row.id = accounts.ReadText(QStringLiteral("id"));
        row.name = accounts.ReadText(QStringLiteral("用户姓名"));
        row.type = accounts.ReadText(QStringLiteral("类型"));
        row.remark = accounts.ReadText(QStringLiteral("备注"));
        row.permissionFlags = accounts.ReadText(QStringLiteral("操作权限"));
        rows.append(row);
    }
    return rows;
}

AccountResult AddAccount(DatabaseConnection &connection, const AccountInput &account)
{
    if (account.name.isEmpty())
        return AccountResult::EmptyName;
    // A name holding characters GBK cannot store is refused before any database work.
    if (!CharactersGbkCannotHold(account.name).isEmpty())
        return AccountResult::UnsavableName;
    {
        Recordset lookup;
        lookup.Bind(&connection);
        // A failed lookup is not taken as a duplicate; the insert below then decides.
        if (lookup.Open(QStringLiteral("SELECT id FROM 登陆表 WHERE 用户姓名 = ?"), {account.name})
            && !lookup.EndOfData())
            return AccountResult::Duplicate;
    }
    if (!connection.Execute(
            QStringLiteral("INSERT INTO 登陆表 (用户姓名, 用户密码, 操作权限, 类型, "
                           "备注) VALUES (?, ?, ?, ?, ?)"),
            {account.name, MakePasswordHash(account.password), account.permissionFlags,
             account.type, account.remark})) {
        qCWarning(lcOffice) << "account not added:" << connection.LastError();
        return AccountResult::Failed;
    }
    return AccountResult::Done;
}

AccountResult ModifyAccount(DatabaseConnection &connection, const QString &id,
                            const AccountInput &account)
{
    // An id that is not whole-number text means no account was chosen.
    if (!IsWholeNumberText(id))
        return AccountResult::NoAccount;
    if (account.name.isEmpty())
        return AccountResult::EmptyName;
    if (!CharactersGbkCannotHold(account.name).isEmpty())
        return AccountResult::UnsavableName;
    const qint64 key = TextToWhole(id);
    const auto accounts = ReadAccounts(connection);
    if (!accounts)
        return AccountResult::Failed;
    // A key no longer in the table is reported as Failed, not as NoAccount.
    if (!Known(*accounts, key)) {
        qCWarning(lcOffice) << "account" << key << "not modified: no such account";
        return AccountResult::Failed;
    }
    if (NameTakenByOther(*accounts, account.name, key))
        return AccountResult::Duplicate;
    // Removing the right is refused only for the last usable manager. An account that keeps the
    // right is never refused here.
    if (!IsManagerText(account.permissionFlags) && IsLastManager(*accounts, key))
        return AccountResult::LastAdministrator;

    // An empty password box keeps the stored password.
    const bool newPassword = !account.password.isEmpty();
    // Two statements are needed because the password column is left out entirely when it is kept,
    // which also shifts the parameter list built below.
    const QString sql = newPassword
        ? QStringLiteral("UPDATE 登陆表 SET 用户姓名 = ?, 用户密码 = ?, 操作权限 = ?, 类型 = ?, "
                         "备注 = ? WHERE id = ?")
        : QStringLiteral("UPDATE 登陆表 SET 用户姓名 = ?, 操作权限 = ?, 类型 = ?, 备注 = ? "
                         "WHERE id = ?");
    QVariantList parameters = {account.name};
    if (newPassword)
        parameters << MakePasswordHash(account.password);
    parameters << account.permissionFlags << account.type << account.remark << key;
    // A statement that runs but changes no row is also reported as Failed.
    if (!connection.Execute(sql, parameters) || connection.ChangedRows() == 0) {
        qCWarning(lcOffice) << "account" << key << "not modified:" << connection.LastError();
        return AccountResult::Failed;
    }
    return AccountResult::Done;
}

AccountResult DeleteAccount(DatabaseConnection &connection, const QString &id)
{
    if (!IsWholeNumberText(id))
        return AccountResult::NoAccount;
    const qint64 key = TextToWhole(id);
    const auto accounts = ReadAccounts(connection);
    if (!accounts)
        return AccountResult::Failed;
    // Deleting the last usable manager is refused. An unknown key passes this check and then fails
    // on zero deleted rows.
    if (IsLastManager(*accounts, key))
        return AccountResult::LastAdministrator;
    if (!connection.Execute(QStringLiteral("DELETE FROM 登陆表 WHERE id = ?"), {key})
        || connection.ChangedRows() == 0) {
        qCWarning(lcOffice) << "account" << key << "not deleted:" << connection.LastError();
        return AccountResult::Failed;
    }
    return AccountResult::Done;
}

bool UpgradePlainPassword(DatabaseConnection &connection, qint64 id, const QString &password)
{
    // Only a row that still holds the plain text is rewritten.
    if (!connection.Execute(QStringLiteral("UPDATE 登陆表 SET 用户密码 = ? WHERE id = ? AND "
                                           "用户密码 = ?"),
                            {MakePasswordHash(password), id, password})) {
        qCWarning(lcOffice) << "plain password of account" << id
                            << "not replaced:" << connection.LastError();
        return false;
    }
    // Only exactly one changed row counts as upgraded; zero means the row no longer held this
    // plain text, for example because it was already hashed.
    return connection.ChangedRows() == 1;
}
