#pragma once

#include "platform/PrivateFile.h"

#include <QString>

// The cashier's memo, kept in the run folder's Config.ini, section 备忘录, key 备忘录 (GBK).
// Line breaks are stored escaped, so that a memo of several lines stays one INI value.

QString MemoFilePath();

// The stored memo; the empty text when the file, section or key is missing.
QString ReadMemo();

// Stores the whole memo (the file readable by its owner only). On failure the file is left as it
// was, the error logged and its class returned.
WriteResult SaveMemoText(const QString &memo);
