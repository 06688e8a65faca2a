#include "app/FirstStart.h"

#include "app/AppLog.h"
#include "app/SetupIni.h"
#include "data/Configuration.h"
#include "data/NewDatabase.h"
#include "frontofhouse/LoginWindow.h"
#include "office/LeftoverFiles.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/PrivateFile.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The shop's data and the remembered accounts stay with their owner.
void MakeDataPrivate(const QString &databasePath)
{
    MakeOwnerOnly(databasePath);
    MakeOwnerOnly(databasePath + QStringLiteral("-journal"));
    MakeOwnerOnly(RunFolderPath(QStringLiteral("Configuration.ini")));
    // The database's folder, when it is one of its own inside the run folder.
    const QString folder = QFileInfo(databasePath).absolutePath();
    const QString root = QDir(RunFolderPath(QString())).absolutePath();
    if (folder != root && folder.startsWith(root + u'/'))
        MakeOwnerOnly(folder);
}

// Makes the new database with the key in use; on the sign-in window's worker. Returns what the
// user reads when it could not.
QString MakeNewDatabase(const QString &databasePath, const QString &password,
                        const QString &account, const QString &accountPassword)
{
    if (!CreateNewDatabase(databasePath, password, account, accountPassword)) {
        qCWarning(lcApp) << "the new database could not be created at" << databasePath;
        return QStringLiteral("无法创建数据库文件 %1，请检查磁盘空间和文件夹权限")
            .arg(QDir(RunFolderPath(QString())).relativeFilePath(databasePath));
    }
    MakeDataPrivate(databasePath);
    return {};
}

} // namespace

bool PrepareRunFolder()
{
    const SetupIniRead setup = ReadSetupIni();
    if (!setup.refusal.isEmpty()) {
        ShowMessage(setup.refusal, MessageStyle::Error);
        return false;
    }
    // Before anything is written: what writes cut short by a kill or a power cut left under
    // temporary names (setup.ini names the database's folder). Only with the guard held, so
    // that no other instance is writing them.
    if (HoldsSingleInstanceGuard(LoginWindow::InstanceEventName()))
        RemoveLeftoverFiles();
    else
        qCWarning(lcApp) << "no single-instance guard: left-over files are not removed";

    const QString databasePath = DatabaseFilePath();
    const bool databaseExists = QFileInfo::exists(databasePath);
    if (setup.isNew && !databaseExists) {
        // A genuine first start. The mark, setup.ini and the new database are written on the
        // sign-in window's worker while the window shows, in this order: each waits for the
        // disk, and deriving the database's key and hashing the default account's password
        // take longer than a start may. The window's check of the file waits for them. A start
        // cut short before setup.ini is written starts anew; one cut short after it finds the
        // mark and makes the database again with the key of setup.ini.
        LoginWindow::PrepareDatabaseFirst(
            [databasePath, setupPath = SetupIniPath(), setupBytes = NewSetupIniBytes(),
             password = configuration.databasePassword, account = configuration.defaultAccount,
             accountPassword = configuration.defaultPassword] {
                BeginNewDatabase(databasePath);
                if (const WriteResult written = WritePrivateFile(setupPath, setupBytes); !written) {
                    qCWarning(lcApp) << "setup.ini could not be saved; no database is created";
                    return WriteFailureText(written.failure, QStringLiteral("setup.ini"));
                }
                return MakeNewDatabase(databasePath, password, account, accountPassword);
            });
        WriteVersionIniWhenMissing();
        return true;
    }

    if (!setup.missingKeys.isEmpty()) {
        // The values made up for the missing keys must not be used unsaved.
        if (const WriteResult saved = SaveSetupIni(setup); !saved) {
            ShowMessage(WriteFailureText(saved.failure, QStringLiteral("setup.ini")),
                        MessageStyle::Error);
            return false;
        }
    }
    if (databaseExists) {
        // A whole database stands: what a cut-short first start left beside it is no longer
        // needed.
        if (NewDatabaseBegun(databasePath))
            DropUnfinishedNewDatabase(databasePath);
    } else if (NewDatabaseBegun(databasePath)) {
        // A first start cut short after setup.ini was written: the database is made again,
        // on the worker as above, with the key of setup.ini.
        LoginWindow::PrepareDatabaseFirst([databasePath, password = configuration.databasePassword,
                                           account = configuration.defaultAccount,
                                           accountPassword = configuration.defaultPassword] {
            return MakeNewDatabase(databasePath, password, account, accountPassword);
        });
        WriteVersionIniWhenMissing();
    }

    if (QFileInfo::exists(databasePath)) {
        MakeDataPrivate(databasePath);
        if (const WriteResult written = WriteVersionIniWhenMissing(); !written)
            ShowMessage(WriteFailureText(written.failure, QStringLiteral("update/Version.ini")),
                        MessageStyle::Warning);
    }
    return true;
}

WriteResult WriteVersionIniWhenMissing()
{
    const QString path = RunFolderPath(QStringLiteral("update/Version.ini"));
    const QString section = QStringLiteral("版本号");
    const QString key = QStringLiteral("版本号");
    // A file that holds a version, such as one an update wrote, is kept; one without (cut short
    // as it was written) gets it, and whatever else it holds is kept.
    if (!ReadIniValue(path, section, key).isEmpty())
        return {};
    const WriteResult written
        = WriteIniValue(path, section, key, QString::fromLatin1(programVersion));
    if (!written)
        qCWarning(lcApp) << "update/Version.ini cannot be written";
    return written;
}
