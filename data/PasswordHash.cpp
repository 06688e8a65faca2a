#include "data/PasswordHash.h"

#include <QByteArray>
#include <mutex>
#include <sodium.h>

namespace {

// libsodium must be initialised once before use; sodium_init is safe to call again, but
// call_once keeps it to one call per process.
bool SodiumReady()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

// Interactive limits: about 64 MiB and two passes, well under half a second per check on a
// 2-core machine.
constexpr unsigned long long opsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t memLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

} // namespace

QString MakePasswordHash(const QString &password)
{
    if (!SodiumReady())
        return {};
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), size_t(bytes.size()), opsLimit, memLimit) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"))
        || stored.startsWith(QLatin1String("$argon2i$"));
}

bool PasswordMatches(const QString &typed, const QString &stored)
{
    // The sign-in refuses an empty password before it gets here; an empty one never matches,
    // not even an empty stored value.
    if (typed.isEmpty())
        return false;
    if (IsPasswordHash(stored)) {
        if (!SodiumReady())
            return false;
        const QByteArray hash = stored.toLatin1();
        if (hash.size() >= crypto_pwhash_STRBYTES)
            return false;
        const QByteArray bytes = typed.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), size_t(bytes.size()))
            == 0;
    }
    // A plain password of an older database: byte for byte.
    return typed == stored;
}

bool IsEmptyPassword(const QString &stored)
{
    if (!IsPasswordHash(stored))
        return stored.isEmpty();
    if (!SodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(hash.constData(), "", 0) == 0;
}
