#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The one text form of a date-time: 2024年03月05日09时07分00秒.
QString DateTimeText(const QDateTime &moment);

// The date part alone: 2024年03月05日.
QString DateText(const QDate &date);

// Reads a DateTimeText back; month, day, hour, minute and second may have one digit.
// Any other text (the empty one included) is no date-time.
std::optional<QDateTime> ReadDateTimeText(const QString &text);

// How the database stores date-times: "YYYY-MM-DD HH:MM:SS" local time, so that ranges
// compare as text.
QString StoredDateTime(const QDateTime &moment);
std::optional<QDateTime> ReadStoredDateTime(const QString &text);
