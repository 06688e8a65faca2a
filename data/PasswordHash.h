#pragma once

#include <QString>

// Account passwords are stored as Argon2id hashes ("$argon2id$..."), salted per account.
QString MakePasswordHash(const QString &password);

bool IsPasswordHash(const QString &stored);

// A stored value that is no hash is a plain password of an older database and is compared
// byte for byte.
bool PasswordMatches(const QString &typed, const QString &stored);

// True when the stored value is an empty password, plain or hashed: the sign-in refuses an
// empty password, so nobody can sign in to such an account. A hash is checked against the
// empty password, which costs one hash computation.
bool IsEmptyPassword(const QString &stored);
