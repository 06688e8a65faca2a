/*
 * Stores the memo as one INI value: ReadMemo decodes what ReadIniValue returns, and SaveMemoText
 * encodes before WriteIniValue, both through the same file, section and key.
 */
#include "frontofhouse/Memo.h"

#include "data/Configuration.h"
#include "platform/IniFile.h"

namespace {
const QString memoSection = QStringLiteral("备忘录");
const QString memoKey = QStringLiteral("备忘录");
} // namespace

QString MemoFilePath()
{
    return RunFolderPath(QStringLiteral("Config.ini"));
}

QString ReadMemo()
{
    return DecodeIniLine(ReadIniValue(MemoFilePath(), memoSection, memoKey));
}

WriteResult SaveMemoText(const QString &memo)
{
    return WriteIniValue(MemoFilePath(), memoSection, memoKey, EncodeIniLine(memo));
}
