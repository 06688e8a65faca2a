#pragma once

#include <QByteArray>
#include <QString>

// Writes a report's text in GBK to path, replacing the file only when the whole text is written;
// a failure is logged as the failure text followed by the path and the reason.
//
// Reports hold the day's takings: the file is readable by its owner only (0600). It is written
// into a new file of a fresh name beside it and renamed over the name, so a link planted at the
// name is replaced, never followed, and a reader finds the old report or the new one whole.
bool WriteReportFile(const QString &path, const QString &text, const char *failure);

// The same for a text already in GBK.
bool WriteReportBytes(const QString &path, const QByteArray &gbk, const char *failure);
