/*
 * Turns Han characters into pinyin with an ICU transliterator that maps Han to Latin and then to
 * plain ASCII. PinyinReading accepts a result only when it is made of a to z, and PinyinInitials
 * builds the search key from the first letter of each reading.
 */
#include "platform/Pinyin.h"

#include "platform/PlatformLog.h"

#include <memory>
#include <unicode/translit.h>
#include <unicode/uscript.h>

namespace {

// Making the transliterator reads ICU's rules, which takes milliseconds: one per thread.
const icu::Transliterator *HanToLatin()
{
    // Built on first use in each thread; if ICU cannot build it, the pointer stays empty for that
    // thread and every reading is the empty text.
    thread_local const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) {
            qCWarning(lcPlatform) << "no Han-Latin transliterator:" << u_errorName(status);
            return std::unique_ptr<icu::Transliterator>();
        }
        return made;
    }();
    return transliterator.get();
}

bool IsHan(char32_t character)
{
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(UChar32(character), &status) == USCRIPT_HAN && U_SUCCESS(status);
}

bool IsInitialConsonant(QChar letter)
{
    // A letter outside a, e, i, o, u and v counts as an initial: "ke" gives k, "ao" gives none.
    return letter.isLetter() && !QStringLiteral("aeiouv").contains(letter);
}

} // namespace

QString PinyinReading(char32_t character)
{
    const icu::Transliterator *transliterator = HanToLatin();
    if (!transliterator || !IsHan(character))
        return {};
    icu::UnicodeString text{UChar32(character)};
    transliterator->transliterate(text);
    const QString reading
        = QString::fromUtf16(reinterpret_cast<const char16_t *>(text.getBuffer()), text.length())
              .trimmed()
              .toLower();
    // A character the rules do not know comes back unchanged.
    for (const QChar c : reading) {
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return {};
    }
    return reading;
}

QString PinyinInitials(const QString &text)
{
    QString initials;
    initials.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF is one step and is kept whole by
    // fromUcs4.
    for (const char32_t character : text.toUcs4()) {
        if (character < 0x80) {
            initials += QChar(char16_t(character)).toUpper();
            continue;
        }
        const QString reading = PinyinReading(character);
        if (!reading.isEmpty() && IsInitialConsonant(reading.front()))
            initials += reading.front().toUpper();
        else
            initials += QString::fromUcs4(&character, 1);
    }
    return initials;
}
