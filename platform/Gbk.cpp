#include "platform/Gbk.h"

#include <algorithm>
#include <memory>
#include <unicode/ucnv.h>

namespace {

struct ConverterCloser
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter is not safe to share between threads (the version check reads INI files on a
// worker thread), so each call opens its own; ICU caches the table, which keeps this cheap.
Converter OpenGbk()
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open("GBK", &status));
    if (U_FAILURE(status))
        return nullptr;
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    // Undecodable bytes become U+FFFD; unencodable characters become the "?" set above.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr,
                        &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr,
                          nullptr, &status);
    return U_FAILURE(status) ? nullptr : std::move(converter);
}

} // namespace

QByteArray ToGbk(const QString &text)
{
    if (text.isEmpty())
        return {};
    Converter converter = OpenGbk();
    if (!converter)
        return {};
    const auto *source = reinterpret_cast<const UChar *>(text.utf16());
    QByteArray bytes(
        UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(converter.get())),
        Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_fromUChars(converter.get(), bytes.data(), int32_t(bytes.size()), source,
                                     int32_t(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        bytes.resize(length + 1);
        status = U_ZERO_ERROR;
        length = ucnv_fromUChars(converter.get(), bytes.data(), int32_t(bytes.size()), source,
                                 int32_t(text.size()), &status);
    }
    if (U_FAILURE(status))
        return {};
    bytes.truncate(length);
    return bytes;
}

QString FromGbk(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    Converter converter = OpenGbk();
    if (!converter)
        return {};
    // Usually every byte gives at most one UTF-16 unit; a second pass covers the rest.
    QString text(bytes.size() + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length
        = ucnv_toUChars(converter.get(), reinterpret_cast<UChar *>(text.data()),
                        int32_t(text.size()), bytes.constData(), int32_t(bytes.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        text.resize(length + 1);
        status = U_ZERO_ERROR;
        length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar *>(text.data()),
                               int32_t(text.size()), bytes.constData(), int32_t(bytes.size()),
                               &status);
    }
    if (U_FAILURE(status))
        return {};
    text.truncate(length);
    return text;
}

bool IsGbk(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return true;
    Converter converter = OpenGbk();
    if (!converter)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    // Every byte gives at most one UTF-16 unit.
    QString text(bytes.size() + 1, Qt::Uninitialized);
    const int32_t length
        = ucnv_toUChars(converter.get(), reinterpret_cast<UChar *>(text.data()),
                        int32_t(text.size()), bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return false;
    // ICU gives bytes that Windows leaves unassigned (such as 0xFF) characters of the private
    // use area; no text of a person holds them.
    text.truncate(length);
    return std::none_of(text.cbegin(), text.cend(),
                        [](QChar c) { return c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF; });
}

int GbkLength(const QString &text)
{
    return int(ToGbk(text).size());
}

QString CharactersGbkCannotHold(const QString &text)
{
    QString found;
    for (qsizetype i = 0; i < text.size();) {
        // A character beyond the basic plane is two UTF-16 units; GBK holds none of them.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        if (character != u"?" && ToGbk(character) == "?" && !found.contains(character))
            found += character;
    }
    return found;
}
