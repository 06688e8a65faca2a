#pragma once

#include <QString>
#include <optional>

// The cipher of remembered passwords: libsodium's secretbox keyed by a hash of the
// configured key; the text form is base64 of nonce + cipher text.
QString EncipherText(const QString &plain, const QString &key);

// Nothing when the text was not made with this key (or is no cipher text at all).
std::optional<QString> DecipherText(const QString &cipherText, const QString &key);

// A fresh random text of the given length from letters and digits, for keys and passwords
// written at first start.
QString RandomText(int length);
