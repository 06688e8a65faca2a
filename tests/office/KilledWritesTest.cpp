// The back-up, the initialisation and the restore, each in a process of its own, killed at
// every write, flush and rename it makes (strace's fault injection): the database is whole or
// untouched, no file carries a back-up's name unless it is a whole copy, and the start-up
// clean-up then leaves no temporary file behind.

#include "support/TempRunFolder.h"

#include "office/LeftoverFiles.h"
#include "office/OwnerOnlyCopy.h"

#include "data/Configuration.h"
#include "data/Database.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

const QString writingCalls
    = QStringLiteral("write,pwrite64,writev,fsync,fdatasync,ftruncate,rename,renameat,renameat2,"
                     "link,unlink");
// Far more writes than either routine makes on the small database here.
constexpr int maxWrites = 400;

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Outcome { Killed, Finished, Broken };

// Runs the helper, killed at the n-th call of each writing system call.
Outcome RunKilledAt(int n, const QStringList &arguments, int &exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(
        QStringLiteral("strace"),
        QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                    QStringLiteral("/dev/null"), QStringLiteral("-e"),
                    QStringLiteral("trace=") + writingCalls, QStringLiteral("-e"),
                    QStringLiteral("inject=%1:signal=KILL:when=%2").arg(writingCalls).arg(n),
                    QStringLiteral(OFFICE_TEST_HELPER)}
            + arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return Outcome::Broken;
    }
    exitCode = process.exitCode();
    return process.exitStatus() == QProcess::CrashExit ? Outcome::Killed : Outcome::Finished;
}

class KilledWrites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            GTEST_SKIP() << "strace is not installed (tools/install-deps.sh installs it)";
        live = run.CreateDatabase();
    }
    void TearDown() override { DatabaseConnection::ClosePhysicalFile(live); }

    // Rows in 会员, 商品 and 账单, each with a text of the given length; the file as it is then.
    void Seed(int rows, int textLength)
    {
        DatabaseConnection db;
        ASSERT_TRUE(db.Connect(live, configuration.databasePassword));
        const QString text(textLength, QChar(u'菜'));
        for (int row = 1; row <= rows; ++row) {
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO 会员 (卡号, 姓名, 地址) VALUES (?, "
                                                  "?, ?)"),
                                   {QString::number(8000 + row), QStringLiteral("李四"), text}));
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO 商品 (商品名称, 提供商姓名) VALUES "
                                                  "(?, ?)"),
                                   {QStringLiteral("可乐%1").arg(row), text}));
            ASSERT_TRUE(
                db.Execute(QStringLiteral("INSERT INTO 账单 (桌号, 流水编号) VALUES (?, ?)"),
                           {QStringLiteral("1"), QString::number(2024030000 + row)}));
        }
        db.Close();
        DatabaseConnection::ClosePhysicalFile(live);
        seed = ReadAll(live);
    }

    // Files under a back-up's name (hidden temporary files are no back-ups).
    QStringList BackupNames() const
    {
        return QDir(run.File(QStringLiteral("Table"))).entryList(QDir::Files, QDir::Name);
    }

    // Every file under the run folder that is neither the database (with the journal a kill
    // may leave, which the next open rolls back), a back-up nor one of the given ones.
    QStringList Leftovers(const QStringList &others = {}) const
    {
        static const QRegularExpression kept(
            QStringLiteral("^(Data/data\\.mdb(-journal)?|Table/[^.][^/]*\\.bak)$"));
        QStringList found;
        QDirIterator it(run.Path(), QDir::Files | QDir::System | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QDir(run.Path()).relativeFilePath(it.next());
            if (!kept.match(name).hasMatch() && !others.contains(name))
                found << name;
        }
        return found;
    }

    // The start-up clean-up after a killed run: nothing of the program's is left afterwards.
    // Gives how many files it removed.
    int CleanUp(const QStringList &others = {})
    {
        const int removed = int(RemoveLeftoverFiles().size());
        EXPECT_EQ(Leftovers(others), QStringList());
        return removed;
    }

    // The business tables' row counts and the untouched tables' rows, as the next start finds
    // them (a left-over journal is rolled back on opening).
    QString DatabaseState()
    {
        DatabaseConnection::ClosePhysicalFile(live);
        DatabaseConnection db;
        if (!db.Connect(live, configuration.databasePassword))
            return QStringLiteral("cannot open: ") + db.LastError();
        Recordset rows;
        rows.Bind(&db);
        if (!rows.Open(QStringLiteral(
                "SELECT (SELECT COUNT(*) FROM 会员) || ',' || (SELECT COUNT(*) FROM 商品) || ',' "
                "|| "
                "(SELECT COUNT(*) FROM 账单) || '/' || (SELECT COUNT(*) FROM 登陆表) || ',' || "
                "(SELECT COUNT(*) FROM 设置) || ',' || (SELECT COUNT(*) FROM 桌台) AS state")))
            return QStringLiteral("cannot read: ") + rows.LastError();
        const QString state = rows.ReadText(QStringLiteral("state"));
        rows.Close();
        db.Close();
        DatabaseConnection::ClosePhysicalFile(live);
        return state;
    }

    TempRunFolder run;
    QString live;
    QByteArray seed;
};

TEST_F(KilledWrites, a_back_up_is_whole_under_its_name_or_not_there)
{
    // Large enough for the copy to take several writes.
    Seed(40, 400);
    ASSERT_GT(seed.size(), 2 * 65536);
    int kills = 0;
    int removed = 0;
    int n = 1;
    for (; n <= maxWrites; ++n) {
        SCOPED_TRACE(n);
        int exitCode = -1;
        const Outcome outcome = RunKilledAt(n, {QStringLiteral("backup"), run.Path()}, exitCode);
        ASSERT_NE(outcome, Outcome::Broken);
        for (const QString &name : BackupNames())
            ASSERT_EQ(ReadAll(run.File(QStringLiteral("Table/") + name)), seed)
                << name.toStdString();
        EXPECT_EQ(ReadAll(live), seed);
        removed += CleanUp();
        if (outcome == Outcome::Finished) {
            EXPECT_EQ(exitCode, 0);
            break;
        }
        ++kills;
    }
    EXPECT_LE(n, maxWrites);
    EXPECT_GE(kills, 3);
    EXPECT_GT(removed, 0);
    std::printf("back-up: %d kills, %d left-over files removed\n", kills, removed);
    // The run that was not killed left its back-up.
    EXPECT_FALSE(BackupNames().isEmpty());
}

TEST_F(KilledWrites, a_full_disk_fails_the_back_up_as_such_and_leaves_no_file)
{
    // The copy's first write is the process's first; later ones may be a sanitizer's own.
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("strace"),
                  {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                   QStringLiteral("/dev/null"), QStringLiteral("-e"), QStringLiteral("trace=write"),
                   QStringLiteral("-e"), QStringLiteral("inject=write:error=ENOSPC:when=1"),
                   QStringLiteral(OFFICE_TEST_HELPER), QStringLiteral("backup"), run.Path()});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 10 + int(FileFault::NoSpace));
    EXPECT_TRUE(
        QDir(run.File(QStringLiteral("Table"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(KilledWrites, initialisation_empties_all_six_tables_or_none)
{
    // Small, for the loop's sake: each row still takes its own writes to the journal and the file.
    Seed(3, 10);
    const QString full = QStringLiteral("3,3,3/1,1,12");
    const QString emptied = QStringLiteral("0,0,0/1,1,12");
    ASSERT_EQ(DatabaseState(), full);
    int kills = 0;
    int emptiedAfterKill = 0;
    int removed = 0;
    int n = 1;
    for (; n <= maxWrites; ++n) {
        SCOPED_TRACE(n);
        QFile::remove(live + QStringLiteral("-journal"));
        QFile::remove(live);
        {
            QFile file(live);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(seed), seed.size());
        }
        int exitCode = -1;
        const Outcome outcome
            = RunKilledAt(n, {QStringLiteral("initialise"), run.Path()}, exitCode);
        ASSERT_NE(outcome, Outcome::Broken);
        for (const QString &name : BackupNames())
            ASSERT_EQ(ReadAll(run.File(QStringLiteral("Table/") + name)), seed)
                << name.toStdString();
        const QString state = DatabaseState();
        removed += CleanUp();
        if (outcome == Outcome::Finished) {
            EXPECT_EQ(exitCode, 0);
            EXPECT_EQ(state, emptied);
            break;
        }
        ++kills;
        ASSERT_TRUE(state == full || state == emptied) << state.toStdString();
        emptiedAfterKill += state == emptied;
    }
    EXPECT_LE(n, maxWrites);
    EXPECT_GE(kills, 5);
    EXPECT_GT(removed, 0);
    std::printf("initialisation: %d kills, %d of them with the tables emptied, %d left-over files "
                "removed\n",
                kills, emptiedAfterKill, removed);
}

TEST_F(KilledWrites, a_restore_leaves_the_old_database_or_the_chosen_one_and_no_temporary_file)
{
    // The chosen back-up: the database with rows; the live one has one member more.
    Seed(40, 400);
    const QString chosen = run.File(QStringLiteral("chosen.bak"));
    ASSERT_TRUE(QFile::copy(live, chosen));
    {
        DatabaseConnection db;
        ASSERT_TRUE(db.Connect(live, configuration.databasePassword));
        ASSERT_TRUE(
            db.Execute(QStringLiteral("INSERT INTO 会员 (卡号, 姓名) VALUES ('9001', '王五')")));
    }
    DatabaseConnection::ClosePhysicalFile(live);
    const QByteArray before = ReadAll(live);
    ASSERT_NE(before, seed);
    const QStringList others{QStringLiteral("chosen.bak")};

    int kills = 0;
    int removed = 0;
    int n = 1;
    for (; n <= maxWrites; ++n) {
        SCOPED_TRACE(n);
        QFile::remove(live);
        {
            QFile file(live);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(before), before.size());
        }
        int exitCode = -1;
        const Outcome outcome
            = RunKilledAt(n, {QStringLiteral("restore"), run.Path(), chosen}, exitCode);
        ASSERT_NE(outcome, Outcome::Broken);
        const QByteArray after = ReadAll(live);
        ASSERT_TRUE(after == before || after == seed);
        for (const QString &name : BackupNames())
            ASSERT_EQ(ReadAll(run.File(QStringLiteral("Table/") + name)), before)
                << name.toStdString();
        removed += CleanUp(others);
        if (outcome == Outcome::Finished) {
            EXPECT_EQ(exitCode, 0);
            EXPECT_EQ(after, seed);
            break;
        }
        ++kills;
    }
    EXPECT_LE(n, maxWrites);
    EXPECT_GE(kills, 5);
    EXPECT_GT(removed, 0);
    std::printf("restore: %d kills, %d left-over files removed\n", kills, removed);
}

} // namespace
