#include "TempRunFolder.h"

#include "data/Configuration.h"
#include "data/NewDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A new database costs a password hash and a key derivation. Every test runs in a process of
// its own, so each test program keeps its templates in the build tree, one per password and
// account, made by the first test that needs it and copied by every test. A rebuilt program
// makes new ones and removes those of its older builds.
QString TemplateDatabase(const QString &password, const QString &account,
                         const QString &accountPassword)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString build = QString::number(program.lastModified().toMSecsSinceEpoch());
    QCryptographicHash key(QCryptographicHash::Sha256);
    key.addData((password + QChar(0) + account + QChar(0) + accountPassword).toUtf8());
    const QString prefix = program.fileName() + QLatin1Char('-');
    const QString name
        = prefix + build + QLatin1Char('-') + QString::fromLatin1(key.result().toHex().left(16));
    const QDir folder(QStringLiteral(BUFFET_TEST_TEMPLATE_DIR));
    const QString path = folder.filePath(name + QStringLiteral(".db"));
    if (QFileInfo::exists(path))
        return path;

    QDir().mkpath(folder.path());
    for (const QString &old : folder.entryList({prefix + QLatin1Char('*')}, QDir::Files)) {
        if (!old.startsWith(prefix + build))
            QFile::remove(folder.filePath(old));
    }
    // Made under a name of this process, then renamed, so that tests running side by side
    // never copy half a file.
    const QString part
        = path + QStringLiteral(".part-") + QString::number(QCoreApplication::applicationPid());
    QFile::remove(part);
    if (!CreateNewDatabase(part, password, account, accountPassword)) {
        ADD_FAILURE() << "the template database could not be created";
        return {};
    }
    if (!QFile::rename(part, path))
        QFile::remove(part); // another test made it meanwhile
    return path;
}

} // namespace

TempRunFolder::TempRunFolder()
{
    runFolder = dir.path();
    configuration = Configuration{};
    configuration.databasePassword = TestDatabasePassword();
    configuration.rememberedPasswordKey = QStringLiteral("testremkey");
    configuration.defaultAccount = QStringLiteral("admin");
    configuration.defaultPassword = QStringLiteral("admin123");
}

TempRunFolder::~TempRunFolder()
{
    runFolder.clear();
    configuration = Configuration{};
}

QString TempRunFolder::CreateDatabase()
{
    const QString path = DatabaseFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (QFileInfo::exists(path))
        return path; // like a new installation, an existing file is left alone
    const QString source
        = TemplateDatabase(configuration.databasePassword, configuration.defaultAccount,
                           configuration.defaultPassword);
    if (!source.isEmpty() && !QFile::copy(source, path))
        ADD_FAILURE() << "the template database could not be copied";
    return path;
}
