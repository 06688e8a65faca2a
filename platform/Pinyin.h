#pragma once

#include <QString>

// The upper-case initials by which goods are searched ("可乐" gives "KL"). Character by
// character: a Han character gives the first letter of its reading (zh, ch and sh give Z, C
// and S; y and w count as initials); a Han character whose reading has no initial consonant
// (奥, ao) stays as it is; ASCII letters are upper-cased; every other character, full-width
// forms included, stays unchanged.
QString PinyinInitials(const QString &text);

// The reading of one character in plain ASCII letters ("zhang" for 长), or the empty text for
// a character that is not Han or has no reading.
QString PinyinReading(char32_t character);
