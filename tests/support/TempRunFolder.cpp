/*
 * Gives each test a temporary run folder and a test configuration, both placed in the globals for
 * the test's lifetime. It can also lay down a new-installation database there. The database is
 * copied from a template that BuildTemplate makes once per password and account combination, so
 * the costly creation runs once per test program rather than once per test.
 */
#include "TempRunFolder.h"

#include "BuildTemplate.h"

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

// A new database costs a password hash and a key derivation: one per password and account is
// made for the whole test program.
QString TemplateDatabase(const QString &password, const QString &account,
                         const QString &accountPassword)
{
    QCryptographicHash key(QCryptographicHash::Sha256);
    // NUL separators keep the parts apart in the hash, so "ab" + "c" and "a" + "bc" give different
    // keys. Only the first 16 hex digits name the template.
    key.addData((password + QChar(0) + account + QChar(0) + accountPassword).toUtf8());
    return BuildTemplate(QStringLiteral("new"), QString::fromLatin1(key.result().toHex().left(16)),
                         [&](const QString &path, QString *) {
                             return CreateNewDatabase(path, password, account, accountPassword);
                         });
}

} // namespace

TempRunFolder::TempRunFolder()
{
    // The global run folder is this test's temporary directory, so DatabaseFilePath and the other
    // run-folder paths point inside it until the destructor clears them.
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
    // An existing file is returned as it stands, which lets a test put its own database in place
    // before calling this.
    if (QFileInfo::exists(path))
        return path; // like a new installation, an existing file is left alone
    const QString source
        = TemplateDatabase(configuration.databasePassword, configuration.defaultAccount,
                           configuration.defaultPassword);
    // An empty source means BuildTemplate gave no template; the path is returned anyway with no
    // file copied and no failure added here.
    if (!source.isEmpty() && !QFile::copy(source, path))
        ADD_FAILURE() << "the template database could not be copied";
    return path;
}
