#include "app/FirstStart.h"

#include "app/AppLog.h"
#include "app/SetupIni.h"
#include "data/Configuration.h"
#include "data/NewDatabase.h"
#include "frontofhouse/LoginWindow.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/PrivateFile.h"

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

} // namespace

bool PrepareRunFolder()
{
    const SetupIniRead setup = ReadSetupIni();
    if (!setup.refusal.isEmpty()) {
        ShowMessage(setup.refusal, MessageStyle::Error);
        return false;
    }

    const QString databasePath = DatabaseFilePath();
    const bool databaseExists = QFileInfo::exists(databasePath);
    if (setup.isNew && !databaseExists) {
        // Marked before setup.ini is written: a start cut short after that finds the mark.
        BeginNewDatabase(databasePath);
    }
    const bool saved = setup.isNew || !setup.missingKeys.isEmpty() ? SaveSetupIni(setup) : true;

    if (databaseExists) {
        // A whole database stands: what a cut-short first start left beside it is no longer
        // needed.
        if (NewDatabaseBegun(databasePath))
            DropUnfinishedNewDatabase(databasePath);
    } else if (saved && (setup.isNew || NewDatabaseBegun(databasePath))) {
        // Made on a worker while the sign-in window shows: deriving its key and hashing the
        // default account's password take longer than a start may. The window's check of
        // the file waits for it; a start cut short finds the mark and makes it again.
        LoginWindow::PrepareDatabaseFirst([databasePath, password = configuration.databasePassword,
                                           account = configuration.defaultAccount,
                                           accountPassword = configuration.defaultPassword] {
            if (!CreateNewDatabase(databasePath, password, account, accountPassword)) {
                qCWarning(lcApp) << "the new database could not be created at" << databasePath;
                return;
            }
            MakeDataPrivate(databasePath);
        });
        WriteVersionIniWhenMissing();
    } else if (!saved) {
        qCWarning(lcApp) << "setup.ini could not be saved; no database is created";
    }

    if (QFileInfo::exists(databasePath)) {
        MakeDataPrivate(databasePath);
        WriteVersionIniWhenMissing();
    }
    return true;
}

void WriteVersionIniWhenMissing()
{
    const QString path = RunFolderPath(QStringLiteral("update/Version.ini"));
    if (QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteIniValue(path, QStringLiteral("版本号"), QStringLiteral("版本号"),
                  QString::fromLatin1(programVersion));
}
