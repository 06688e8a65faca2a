#include "office/LeftoverFiles.h"

#include "office/Backup.h"
#include "office/BillReport.h"
#include "office/OfficeLog.h"
#include "office/StockAlarmReport.h"

#include "data/Configuration.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using NameTest = std::function<bool(const QString &)>;

// The INI files of the run folder: written by WritePrivateFile, by QSaveFile in earlier versions.
const char16_t *const iniFiles[] = {u"setup.ini", u"Configuration.ini", u"Config.ini"};

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether the name is the text before followed by six characters that six takes.
bool IsNameWithSuffix(const QString &name, const QString &before, const QRegularExpression &six)
{
    return name.size() == before.size() + 6 && name.startsWith(before)
        && six.match(QStringView(name).sliced(before.size())).hasMatch();
}

// mkostemp's six characters.
bool IsMkostempName(const QString &name, const QString &before)
{
    static const QRegularExpression six(QStringLiteral("^[A-Za-z0-9]{6}$"));
    return IsNameWithSuffix(name, before, six);
}

// QSaveFile's, from earlier versions: the target, a dot and six letters drawn from both cases. A
// suffix in one case only (setup.ini.backup) is more likely a copy the owner made, and is kept: one
// left-over in thirty-two stays, a person's copy never goes.
bool IsIniLeftover(const QString &name, const QString &ini)
{
    static const QRegularExpression six(QStringLiteral("^(?=.*[a-z])(?=.*[A-Z])[A-Za-z]{6}$"));
    return IsMkostempName(name, ini + QStringLiteral(".new."))
        || IsNameWithSuffix(name, ini + u'.', six);
}

QStringList NamesIn(DIR *dir)
{
    QStringList names;
    while (const dirent *entry = ::readdir(dir))
        names << QFile::decodeName(entry->d_name);
    return names;
}

// Removes a regular file of this account or a link (the link itself) at the name.
void RemoveEntry(int folder, const QString &folderPath, const QString &name, QStringList &removed)
{
    const QByteArray native = QFile::encodeName(name);
    struct stat status = {};
    if (::fstatat(folder, native.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    const bool link = S_ISLNK(status.st_mode);
    if (!link && !(S_ISREG(status.st_mode) && status.st_uid == ::geteuid()))
        return;
    const QString path = folderPath + u'/' + name;
    if (::unlinkat(folder, native.constData(), 0) != 0) {
        qCWarning(lcOffice) << "left-over file" << path
                            << "cannot be removed:" << SystemError(errno);
        return;
    }
    if (link)
        qCInfo(lcOffice) << "removed a left-over link" << path;
    else
        qCInfo(lcOffice) << "removed a left-over file" << path << "of" << qint64(status.st_size)
                         << "bytes";
    removed << path;
}

// Removes what the test names in the folder (a link to a folder is followed, as the back-up
// follows one at Table), when the folder is this account's.
void RemoveIn(const QString &folderPath, const NameTest &isLeftover, QStringList &removed)
{
    const int folder
        = ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        if (errno != ENOENT)
            qCWarning(lcOffice) << "folder" << folderPath
                                << "cannot be searched for left-over files:" << SystemError(errno);
        return;
    }
    struct stat status = {};
    if (::fstat(folder, &status) != 0 || status.st_uid != ::geteuid()) {
        ::close(folder);
        return;
    }
    DIR *dir = ::fdopendir(folder);
    if (!dir) {
        ::close(folder);
        return;
    }
    // Named first, removed afterwards: the listing is not read while it changes.
    for (const QString &name : NamesIn(dir)) {
        if (isLeftover(name))
            RemoveEntry(::dirfd(dir), folderPath, name, removed);
    }
    ::closedir(dir);
}

} // namespace

QStringList RemoveLeftoverFiles()
{
    QStringList removed;
    const QString run = RunFolderPath(QString());
    const QString reports[] = {QFileInfo(BillReportPath(run)).fileName(),
                               QFileInfo(StockAlarmReportPath(run)).fileName()};
    RemoveIn(
        run,
        [&reports](const QString &name) {
            for (const char16_t *ini : iniFiles) {
                if (IsIniLeftover(name, QString::fromUtf16(ini)))
                    return true;
            }
            for (const QString &report : reports) {
                if (IsMkostempName(name, report + QStringLiteral(".new.")))
                    return true;
            }
            return false;
        },
        removed);
    RemoveIn(
        RunFolderPath(QStringLiteral("update")),
        [](const QString &name) { return IsIniLeftover(name, QStringLiteral("Version.ini")); },
        removed);

    const QFileInfo database(DatabaseFilePath());
    const QString staging = database.fileName() + QStringLiteral(".restoring");
    RemoveIn(
        database.absolutePath(),
        [&staging](const QString &name) {
            return name == staging || name == staging + QStringLiteral("-journal")
                || name == staging + QStringLiteral("-wal")
                || name == staging + QStringLiteral("-shm");
        },
        removed);

    RemoveIn(
        BackupFolderPath(),
        [](const QString &name) { return IsMkostempName(name, QStringLiteral(".backup-")); },
        removed);
    return removed;
}
