#pragma once

#include <QString>

// Account passwords are stored as Argon2id hashes ("$argon2id$..."), salted per account.
QString MakePasswordHash(const QString &password);

bool IsPasswordHash(const QString &stored);

// A stored value that is no hash is a plain password of an older database and is compared
// byte for byte.
bool PasswordMatches(const QString &typed, const QString &stored);
