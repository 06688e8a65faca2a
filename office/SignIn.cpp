/*
 * Checks sign-in names and passwords against 登陆表 and keeps each account's last sign-in in an ini
 * file. SignIn and AccountStillHasPassword both judge only the earliest row of a name through
 * PasswordMatches. SignIn also rehashes a password still stored in the clear. The ini functions
 * share the 密码 and 记忆 keys, and the password is enciphered with a key the caller must give again
 * when reading.
 */
#include "office/SignIn.h"

#include "data/Booleans.h"
#include "data/Database.h"
#include "data/PasswordHash.h"
#include "office/Accounts.h"
#include "office/OfficeLog.h"
#include "platform/Cipher.h"
#include "platform/IniFile.h"

#include <QFile>

namespace {

// Keys inside each account's section, shared by the reader and the writer so both name the same
// values.
const QString passwordKey = QStringLiteral("密码");
const QString rememberKey = QStringLiteral("记忆");

} // namespace

std::optional<SignedInUser> SignIn(DatabaseConnection &connection, const QString &account,
                                   const QString &password)
{
    Recordset rows;
    rows.Bind(&connection);
    if (!rows.Open(QStringLiteral("SELECT id, 用户姓名, 用户密码, 操作权限, 类型 FROM 登陆表 "
                                  "WHERE 用户姓名 = ? ORDER BY id"),
                   {account})) {
        qCWarning(lcOffice) << "accounts not read for a sign-in:" << rows.LastError();
        return std::nullopt;
    }
    if (rows.EndOfData())
        return std::nullopt;

    const QString storedName = rows.ReadText(QStringLiteral("用户姓名"));
    const QString storedPassword = rows.ReadText(QStringLiteral("用户密码"));
    // Only the first row by id is weighed, so among duplicate names the oldest account decides.
    // The name is compared again here, so the account must also match exactly by QString equality.
    if (storedName != account || !PasswordMatches(password, storedPassword))
        return std::nullopt;

    // A match against a stored value that is not a hash means it was held in the clear. That value
    // is replaced using the password just proven and the row's id.
    if (!IsPasswordHash(storedPassword))
        UpgradePlainPassword(connection, rows.ReadWhole(QStringLiteral("id")), password);
    return SignedInUser{storedName, rows.ReadText(QStringLiteral("类型")),
                        SplitPermissionFlags(rows.ReadText(QStringLiteral("操作权限")))};
}

bool AccountStillHasPassword(DatabaseConnection &connection, const QString &account,
                             const QString &password)
{
    if (account.isEmpty() || password.isEmpty())
        return false;
    Recordset rows;
    rows.Bind(&connection);
    if (!rows.Open(
            QStringLiteral("SELECT 用户姓名, 用户密码 FROM 登陆表 WHERE 用户姓名 = ? ORDER BY id"),
            {account})) {
        qCWarning(lcOffice) << "accounts not read for the password notice:" << rows.LastError();
        return false;
    }
    return !rows.EndOfData() && rows.ReadText(QStringLiteral("用户姓名")) == account
        && PasswordMatches(password, rows.ReadText(QStringLiteral("用户密码")));
}

QStringList RememberedAccounts(const QString &iniPath)
{
    // Created before reading so that it exists for later writes. A failed creation is only logged,
    // and the read goes ahead anyway.
    if (!QFile::exists(iniPath) && !WritePrivateFile(iniPath, "\r\n"))
        qCWarning(lcOffice) << "could not create" << iniPath;
    return ReadIniSections(iniPath);
}

RememberedLogin ReadRememberedLogin(const QString &iniPath, const QString &account,
                                    const QString &key)
{
    RememberedLogin login;
    const QString stored = ReadIniValue(iniPath, account, passwordKey);
    // A value that does not decipher with key leaves the password empty rather than failing the
    // read.
    if (!stored.isEmpty())
        login.password = DecipherText(stored, key).value_or(QString());
    const QString remembered = ReadIniValue(iniPath, account, rememberKey);
    // Any other text, the empty one included, leaves remember unset rather than false.
    if (remembered == trueText || remembered == falseText)
        login.remember = remembered == trueText;
    return login;
}

WriteResult RememberLogin(const QString &iniPath, const QString &account, const QString &password,
                          bool remember, const QString &key)
{
    if (!IniCanHoldName(account)) {
        // A section the file cannot name would never be found again: each sign-in would add one.
        qCWarning(lcOffice) << "the sign-in of" << account
                            << "is not remembered: the file cannot hold its name";
        return {};
    }
    const WriteResult written
        = WriteIniValues(iniPath, account,
                         {{QStringLiteral("帐户"), account},
                          {passwordKey, remember ? EncipherText(password, key) : QString()},
                          {rememberKey, BooleanText(remember)}});
    if (!written)
        qCWarning(lcOffice) << "the sign-in of" << account << "was not remembered in" << iniPath;
    return written;
}
