#pragma once

#include <QString>

// Writes a report's text in GBK to path, replacing the file only when the whole text is written;
// a failure is logged as the failure text followed by the path and the reason.
bool WriteReportFile(const QString &path, const QString &text, const char *failure);
