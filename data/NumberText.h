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

// Real values compare with this tolerance.
inline constexpr double numberTolerance = 1e-7;
