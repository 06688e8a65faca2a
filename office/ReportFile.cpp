/*
 * Writes report files through the private-file writer and logs a failure; the text form converts
 * to GBK first.
 */
#include "office/ReportFile.h"

#include "office/OfficeLog.h"
#include "platform/Gbk.h"
#include "platform/PrivateFile.h"

bool WriteReportBytes(const QString &path, const QByteArray &gbk, const char *failure)
{
    if (WritePrivateFile(path, gbk))
        return true;
    qCWarning(lcOffice) << failure << path;
    return false;
}

bool WriteReportFile(const QString &path, const QString &text, const char *failure)
{
    return WriteReportBytes(path, ToGbk(text), failure);
}
