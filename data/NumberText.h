#pragma once

#include <QString>
#include <QtGlobal>

// The one pair of number <-> text conversions of the program. Amounts and counts live as
// texts in controls and columns; arithmetic happens on these numbers.

// An empty or non-numeric text is 0; the whole text (blanks around it allowed) must be a
// number, so "01A3" is 0. The locale plays no part.
double TextToNumber(const QString &text);

// TextToNumber truncated toward zero.
qint64 TextToWhole(const QString &text);

// True when the text is a whole number ("010" and "-3" are; "", "1.5" and "abc" are not).
bool IsWholeNumberText(const QString &text);

// Whole numbers without a decimal point, zero as "0", never an exponent; at most 15
// significant digits, trailing zeros removed.
QString NumberToText(double value);

// The same for single-precision sums: at most 7 significant digits.
QString SingleToText(float value);

// A computed money amount rounded to the cent, half away from zero, after the value has been
// read to 15 significant digits (so 1.005 is 1.01 and 100.2 - 100.1 is 0.1). Not finite: 0.
double RoundToCent(double value);

// RoundToCent, then NumberToText: the one text of a computed amount ("0.1", "1526.5", "96").
QString MoneyToText(double value);

// Real values compare with this tolerance.
inline constexpr double numberTolerance = 1e-7;
