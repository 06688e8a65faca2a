/*
 * Password text is sealed with libsodium's secretbox under a key hashed from the given key text,
 * and handed out as base64 of a random nonce followed by the MAC and cipher text. Every function
 * here starts libsodium first and gives an empty result when that fails. The derived key is wiped
 * from the stack right after each use.
 */
#include "platform/Cipher.h"

#include <QByteArray>
#include <sodium.h>

namespace {

using SecretKey = unsigned char[crypto_secretbox_KEYBYTES];

bool StartSodium()
{
    return sodium_init() >= 0; // safe to call again and from any thread
}

void DeriveKey(const QString &key, SecretKey out)
{
    const QByteArray keyBytes = key.toUtf8();
    // The unkeyed generic hash of the UTF-8 key text, sized to a secretbox key, so the same text
    // always yields the same key.
    crypto_generichash(out, crypto_secretbox_KEYBYTES,
                       reinterpret_cast<const unsigned char *>(keyBytes.constData()),
                       quint64(keyBytes.size()), nullptr, 0);
}

} // namespace

QString EncipherText(const QString &plain, const QString &key)
{
    if (!StartSodium())
        return {};
    SecretKey secretKey;
    DeriveKey(key, secretKey);
    const QByteArray message = plain.toUtf8();
    // Layout is nonce, then the MAC and cipher text written by crypto_secretbox_easy: a 5-byte
    // message gives 24 + 16 + 5 = 45 bytes.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                      Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // A fresh nonce on each call, so the same password enciphers to a different text every time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          quint64(message.size()), nonce, secretKey);
    sodium_memzero(secretKey, sizeof secretKey);
    return QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> DecipherText(const QString &cipherText, const QString &key)
{
    if (!StartSodium())
        return std::nullopt;
    const auto result = QByteArray::fromBase64Encoding(cipherText.toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &decoded = result.decoded;
    // Bad base64, or fewer bytes than a nonce and MAC, fails here, so the subtraction of the MAC
    // length below cannot underflow; an enciphered empty text is exactly 40 bytes and passes.
    if (!result
        || decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(decoded.constData());
    const auto *sealed = nonce + crypto_secretbox_NONCEBYTES;
    const auto sealedLength = quint64(decoded.size()) - crypto_secretbox_NONCEBYTES;
    QByteArray message(qsizetype(sealedLength - crypto_secretbox_MACBYTES), Qt::Uninitialized);
    SecretKey secretKey;
    DeriveKey(key, secretKey);
    const int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                                  sealed, sealedLength, nonce, secretKey);
    sodium_memzero(secretKey, sizeof secretKey);
    // A wrong key or altered bytes fail the MAC check, and nothing of the message is returned.
    if (opened != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

QString RandomText(int length)
{
    static constexpr char alphabet[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    if (!StartSodium() || length <= 0)
        return {};
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
    return text;
}
