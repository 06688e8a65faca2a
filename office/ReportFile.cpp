#include "office/ReportFile.h"

#include "office/OfficeLog.h"
#include "platform/Gbk.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool WriteAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

bool WriteReportBytes(const QString &path, const QByteArray &gbk, const char *failure)
{
    const QByteArray target = QFile::encodeName(path);
    // mkostemp creates the file exclusively with mode 0600: nothing planted under the
    // temporary name can be followed or reused.
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcOffice) << failure << path << SystemError(errno);
        return false;
    }
    bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, gbk);
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    // rename replaces whatever is at the name, a link included, and never writes through it.
    if (written && ::rename(temporary.constData(), target.constData()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        qCWarning(lcOffice) << failure << path << SystemError(error);
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

bool WriteReportFile(const QString &path, const QString &text, const char *failure)
{
    return WriteReportBytes(path, ToGbk(text), failure);
}
