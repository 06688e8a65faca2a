#pragma once

#include "data/SignedInUser.h"
#include "platform/PrivateFile.h"

#include <QString>
#include <QStringList>
#include <optional>

class DatabaseConnection;

// The account whose 用户姓名 is exactly account and whose stored password matches, or nothing.
// A password an older database holds in the clear is hashed on the way.
std::optional<SignedInUser> SignIn(DatabaseConnection &connection, const QString &account,
                                   const QString &password);

// Whether the account (the first of that name, as SignIn takes it) still has this password; no
// for an empty password, a missing account or accounts that cannot be read. Reads only.
bool AccountStillHasPassword(DatabaseConnection &connection, const QString &account,
                             const QString &password);

// What Configuration.ini remembers of an account's last sign-in.
struct RememberedLogin
{
    QString password; // deciphered; empty when none is kept or it cannot be read
    std::optional<bool> remember; // 记忆, when it holds a truth value
};

// The accounts Configuration.ini remembers, first signed in first. A missing file is created
// empty for the owner only, since it will hold remembered passwords.
QStringList RememberedAccounts(const QString &iniPath);

RememberedLogin ReadRememberedLogin(const QString &iniPath, const QString &account,
                                    const QString &key);

// Stores the account, its password enciphered with key when remember is set (else nothing),
// and the 记忆 mark, in one write. An account whose name the file cannot hold (see
// IniCanHoldName) is not remembered. On failure the file is left as it was and the result tells
// why.
WriteResult RememberLogin(const QString &iniPath, const QString &account, const QString &password,
                          bool remember, const QString &key);
