/*
 * Adds money texts as whole cents, so the sum carries no binary rounding. It falls back to the
 * double sum, rounded to the cent, once any amount's cents reach 2^53 or the running cent total
 * would overflow qint64.
 */
#include "data/MoneySum.h"

#include "data/NumberText.h"

#include <cmath>

namespace {

// 2^53: up to here every whole number of cents is exact in a double.
constexpr double exactCentsLimit = 9007199254740992.0;

QString CentsToText(qint64 cents)
{
    const bool negative = cents < 0;
    // Negating through unsigned arithmetic keeps the smallest qint64 from overflowing.
    const quint64 magnitude = negative ? quint64(0) - quint64(cents) : quint64(cents);
    QString text = QString::number(magnitude / 100);
    const quint64 fraction = magnitude % 100;
    if (fraction != 0) {
        // 705 cents gives "7", then ".0", then "5", so "7.05"; 750 gives "7.5"; 700 gives "7".
        text += QLatin1Char('.') + QString::number(fraction / 10);
        if (fraction % 10 != 0)
            text += QString::number(fraction % 10);
    }
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace

QString MoneySumText(const QStringList &amounts)
{
    qint64 cents = 0;
    double total = 0;
    bool exact = true;
    for (const QString &amount : amounts) {
        const double value = RoundToCent(TextToNumber(amount));
        total += value;
        const double valueCents = value * 100;
        if (!exact || std::fabs(valueCents) >= exactCentsLimit
            || __builtin_add_overflow(cents, std::llround(valueCents), &cents))
            exact = false;
    }
    return exact ? CentsToText(cents) : MoneyToText(total);
}
