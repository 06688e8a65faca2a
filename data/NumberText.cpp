#include "data/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The text without surrounding blanks, as ASCII bytes; false when it holds anything that
// cannot be part of a number (so full-width digits or letters never reach the parser).
bool AsciiNumberBytes(const QString &text, std::string &bytes)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bytes.clear();
    bytes.reserve(size_t(trimmed.size()));
    for (const QChar c : trimmed) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'0' && u <= u'9') || u == u'.' || u == u'+' || u == u'-'
            || u == u'e' || u == u'E';
        if (!allowed)
            return false;
        bytes.push_back(char(u));
    }
    return true;
}

// Where from_chars should start: past one plus sign, which it does not take itself ("+5").
// Null when the text is a sign alone or a plus followed by another sign.
const char *SkipPlusSign(const std::string &bytes)
{
    const char *begin = bytes.data();
    const char *end = begin + bytes.size();
    if (*begin != '+')
        return begin;
    ++begin;
    if (begin == end || *begin == '+' || *begin == '-')
        return nullptr;
    return begin;
}

// Fixed notation from the digits of a scientific text ("d.ddde±x"): trailing zeros of the
// fraction removed, no decimal point for whole numbers, never an exponent.
QString FixedFromScientific(const char *begin, const char *end)
{
    std::string text(begin, end);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.erase(0, 1);
    }
    const size_t ePos = text.find('e');
    const std::string mantissa = text.substr(0, ePos);
    const int exponent = ePos == std::string::npos ? 0 : std::stoi(text.substr(ePos + 1));

    std::string digits;
    for (const char c : mantissa) {
        if (c != '.')
            digits.push_back(c);
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (digits == "0")
        return QStringLiteral("0");

    // The decimal point stands after digit number exponent + 1.
    const int pointPosition = exponent + 1;
    std::string result;
    if (pointPosition <= 0) {
        result = "0." + std::string(size_t(-pointPosition), '0') + digits;
    } else if (size_t(pointPosition) >= digits.size()) {
        result = digits + std::string(size_t(pointPosition) - digits.size(), '0');
    } else {
        result
            = digits.substr(0, size_t(pointPosition)) + '.' + digits.substr(size_t(pointPosition));
    }
    if (negative)
        result.insert(0, 1, '-');
    return QString::fromLatin1(result.data(), qsizetype(result.size()));
}

template<typename Real> QString RealToText(Real value, int significantDigits)
{
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, significantDigits - 1);
    if (result.ec != std::errc())
        return QStringLiteral("0");
    return FixedFromScientific(buffer, result.ptr);
}

// Rounds a plain decimal text ("-12.345") to two fraction digits, half away from zero.
std::string DecimalRoundedToCent(const std::string &decimal)
{
    const bool negative = !decimal.empty() && decimal.front() == '-';
    std::string digits = negative ? decimal.substr(1) : decimal;
    const size_t point = digits.find('.');
    std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    fraction.resize(std::max<size_t>(fraction.size(), 3), '0');
    const bool roundUp = fraction[2] >= '5';
    std::string cents = whole + fraction.substr(0, 2);
    if (roundUp) {
        size_t at = cents.size();
        while (at > 0) {
            --at;
            if (cents[at] == '9') {
                cents[at] = '0';
                continue;
            }
            ++cents[at];
            break;
        }
        if (at == 0 && cents[0] == '0')
            cents.insert(0, 1, '1');
    }
    std::string result = cents.substr(0, cents.size() - 2) + '.' + cents.substr(cents.size() - 2);
    if (negative)
        result.insert(0, 1, '-');
    return result;
}

} // namespace

double RoundToCent(double value)
{
    if (!std::isfinite(value) || value == 0)
        return 0;
    char buffer[64];
    const auto written
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    if (written.ec != std::errc())
        return 0;
    const QString fixed = FixedFromScientific(buffer, written.ptr);
    const std::string rounded = DecimalRoundedToCent(fixed.toStdString());
    double result = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), result);
    return result == 0 ? 0.0 : result; // no -0
}

QString MoneyToText(double value)
{
    return NumberToText(RoundToCent(value));
}

double TextToNumber(const QString &text)
{
    std::string bytes;
    if (!AsciiNumberBytes(text, bytes))
        return 0;
    const char *begin = SkipPlusSign(bytes);
    const char *end = bytes.data() + bytes.size();
    if (!begin)
        return 0;
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return 0;
    return value == 0 ? 0.0 : value; // no -0
}

qint64 TextToWhole(const QString &text)
{
    const double value = std::trunc(TextToNumber(text));
    // 2^63 is the first double beyond the range; clamp instead of overflowing.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

bool IsWholeNumberText(const QString &text)
{
    std::string bytes;
    if (!AsciiNumberBytes(text, bytes))
        return false;
    const char *begin = SkipPlusSign(bytes);
    const char *end = bytes.data() + bytes.size();
    if (!begin)
        return false;
    qint64 value = 0;
    const auto result = std::from_chars(begin, end, value, 10);
    return result.ec == std::errc() && result.ptr == end;
}

QString NumberToText(double value)
{
    return RealToText(value, 15);
}

QString SingleToText(float value)
{
    return RealToText(value, 7);
}
