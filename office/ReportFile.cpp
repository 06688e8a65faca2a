#include "office/ReportFile.h"

#include "office/OfficeLog.h"
#include "platform/Gbk.h"

#include <QSaveFile>

bool WriteReportFile(const QString &path, const QString &text, const char *failure)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcOffice) << failure << path << file.errorString();
        return false;
    }
    file.write(ToGbk(text));
    if (!file.commit()) {
        qCWarning(lcOffice) << failure << path << file.errorString();
        return false;
    }
    return true;
}
