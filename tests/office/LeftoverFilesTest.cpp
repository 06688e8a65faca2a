// The start-up clean-up on a run folder holding what killed writes leave beside what a person
// or another program keeps there under similar names.

#include "support/StandardErrorCapture.h"
#include "support/TempRunFolder.h"

#include "office/LeftoverFiles.h"

#include "data/Configuration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void WriteFile(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Whether anything, a dangling link too, stands at the path.
bool Exists(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

class LeftoverFiles : public ::testing::Test
{
protected:
    QString File(const char *relative) const { return run.File(QString::fromUtf8(relative)); }

    TempRunFolder run;
};

TEST_F(LeftoverFiles, removes_exactly_the_temporary_names_of_the_program_and_logs_each)
{
    // Outside the run folder: what a link at a temporary name leads to.
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("kept.txt"));
    WriteFile(target);

    const char *const temporaries[] = {
        "setup.ini.new.Ab12Cd",
        "Configuration.ini.new.x9Y8z7",
        "Config.ini.AbcDef",
        "setup.ini.qWeRtY",
        "账单.htm.new.123456",
        "temp.htm.new.ZZ00zz",
        "update/Version.ini.new.aaBB11",
        "update/Version.ini.KqLmNo",
        "Data/data.mdb.restoring",
        "Data/data.mdb.restoring-journal",
        "Table/.backup-a1B2c3",
    };
    for (const char *name : temporaries)
        WriteFile(File(name), QByteArray(1000, 'd'));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                        QFile::encodeName(File("Table/.backup-LnK001")).constData()),
              0);

    const char *const kept[] = {
        "notes.new.txt",
        "setup.ini",
        "setup.ini.new.Ab12C",
        "setup.ini.new.Ab12Cde",
        "setup.ini.new.Ab-2Cd",
        "setup.ini.backup", // a person's copy: Qt's six letters are of both cases
        "Config.ini.BACKUP",
        "Config.ini.Ab12Cd",
        "other.ini.new.Ab12Cd",
        "账单.htm.AbcDef",
        "Table/.backup-abc",
        "Table/backup-a1B2c3",
        "Table/2024年03月05日09时07分00秒.bak",
        "Table/.backup-a1B2c3.bak",
        "Data/data.mdb",
        "Data/data.mdb.new",
        "Data/data.mdb.restoring.old",
        "Data/data.mdb.restoring-journal2",
        "Data/.backup-a1B2c3",
    };
    for (const char *name : kept)
        WriteFile(File(name));
    // A folder and a pipe under temporary names are no files the program writes.
    ASSERT_TRUE(QDir().mkpath(File("Table/.backup-Folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(File("setup.ini.new.FiFo12")).constData(), 0600), 0);

    StandardErrorCapture log;
    const QStringList removed = RemoveLeftoverFiles();
    const QString text = log.Text();

    EXPECT_EQ(removed.size(), int(std::size(temporaries)) + 1);
    for (const char *name : temporaries) {
        EXPECT_FALSE(Exists(File(name))) << name;
        EXPECT_TRUE(text.contains(File(name) + QStringLiteral("\" of 1000 bytes"))) << name;
    }
    EXPECT_FALSE(Exists(File("Table/.backup-LnK001")));
    EXPECT_TRUE(text.contains(QStringLiteral("removed a left-over link \"")
                              + File("Table/.backup-LnK001")));
    EXPECT_TRUE(QFileInfo::exists(target));
    for (const char *name : kept)
        EXPECT_TRUE(Exists(File(name))) << name;
    EXPECT_TRUE(QFileInfo(File("Table/.backup-Folder")).isDir());
    EXPECT_TRUE(Exists(File("setup.ini.new.FiFo12")));

    // Nothing is left to remove a second time.
    EXPECT_EQ(RemoveLeftoverFiles(), QStringList());
}

TEST_F(LeftoverFiles, follow_the_database_and_a_back_up_folder_elsewhere)
{
    // setup.ini may name another database file; Table may be a link to a folder on another disk.
    configuration.databaseFile = QStringLiteral("\\店\\shop.db");
    QTemporaryDir disk;
    ASSERT_TRUE(QFile::link(disk.path(), File("Table")));
    WriteFile(File("店/shop.db.restoring"));
    WriteFile(File("店/shop.db"));
    WriteFile(File("Data/data.mdb.restoring"));
    WriteFile(disk.filePath(QStringLiteral(".backup-Qw3rt9")));

    const QStringList removed = RemoveLeftoverFiles();

    EXPECT_EQ(removed.size(), 2);
    EXPECT_FALSE(Exists(File("店/shop.db.restoring")));
    EXPECT_TRUE(Exists(File("店/shop.db")));
    // No longer the database's folder: a file of that name there is not the program's.
    EXPECT_TRUE(Exists(File("Data/data.mdb.restoring")));
    EXPECT_FALSE(Exists(disk.filePath(QStringLiteral(".backup-Qw3rt9"))));
    EXPECT_TRUE(QFileInfo(File("Table")).isSymLink());
}

} // namespace
