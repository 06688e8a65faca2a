/*
 * Tests the main window's back-up and restore menu items. The clock is fixed to one moment, so
 * every back-up gets the same name in the Table folder. Scripted dialogs answer the confirming
 * question and the file dialog, and a test waits for the busy progress dialog to hide before it
 * checks the messages, the database file, the shared connections, the named timers and the
 * program-end count. A successful restore ends the program. A refused or cancelled restore must
 * leave the live file, its connection and the monitoring timers as they were.
 */
#include "ui_MainWindow.h"

#include "MainWindowFixture.h"

#include "office/Backup.h"

#include "data/NewDatabase.h"
#include "data/SharedDatabase.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // An empty array stands for a file that could not be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A large file's digest, read in pieces.
QByteArray FileDigest(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the device to its end in pieces. A failed open or read gives an empty digest.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

const char *const backupQuestion = "你确实要备份库吗？";
const char *const restoreQuestion = "你确实要恢复数据库吗？建议你恢复前先备份一下！";

class MainWindowBackup : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The fixed moment gives the file name that MakeBackup and the back-up tests expect.
        SetClockForTests([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 0)); });
        OpenMainWindow();
    }
    void TearDown() override
    {
        SetClockForTests({});
        MainWindowTest::TearDown();
    }

    void AddMember()
    {
        // Adds one member, so a restore of an earlier back-up can be seen by the member count
        // falling back to zero.
        ASSERT_TRUE(sharedDatabase.会员数据库连接.Execute(
            QStringLiteral("INSERT INTO 会员 (卡号, 姓名) VALUES ('8001', '李四')")));
    }

    // Members as a program started afresh finds them.
    int MembersAfterRestart()
    {
        // The physical file is closed first, so the new connection reads what is on disk and not
        // the shared connection's open state.
        DatabaseConnection::ClosePhysicalFile(DatabaseFilePath());
        DatabaseConnection db;
        // -1 marks a failed connection or table open, so it never equals a real count.
        if (!db.Connect(DatabaseFilePath(), configuration.databasePassword))
            return -1;
        Recordset rows;
        rows.Bind(&db);
        return rows.Open(QStringLiteral("会员")) ? rows.RecordCount() : -1;
    }

    // Backs up with the question answered OK, until the copy has ended and its message is
    // shown.
    void RunBackup()
    {
        // Queued before the trigger, because the question is asked while trigger() runs.
        dialogs.QueueAnswer(MessageAnswer::Ok);
        window->FormForTests()->备份数据库菜单项->trigger();
        // True at once if the busy dialog never appears, for example when the question was
        // refused.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !FileWorkShown(); }, 30000));
    }

    QString MakeBackup()
    {
        RunBackup();
        // Cleared so that callers count only the messages of their own steps.
        dialogs.ClearMessages();
        return run.File(QStringLiteral("Table/2024年03月05日09时07分00秒.bak"));
    }

    // Starts the restore item with the answer to its question and the file the dialog gives.
    void StartRestore(const QString &chosen)
    {
        // The answer is queued before the file name because the question comes before the file
        // dialog.
        dialogs.QueueAnswer(MessageAnswer::Ok);
        dialogs.QueueFileName(chosen);
        window->FormForTests()->恢复数据库菜单项->trigger();
    }

    // The same, until the copy and check have ended and their message is shown.
    void RunRestore(const QString &chosen)
    {
        StartRestore(chosen);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !FileWorkShown(); }, 30000));
    }

    // Each file is refused with the one message; the database, its connection and the
    // monitoring clock stay as they were.
    void ExpectRestoresRefused(const QStringList &files)
    {
        const QByteArray before = ReadAll(DatabaseFilePath());
        for (const QString &file : files) {
            dialogs.ClearMessages();
            RunRestore(file);

            // Two messages per file: the question, then the refusal.
            ASSERT_EQ(dialogs.Messages().size(), 2) << file.toStdString();
            EXPECT_EQ(dialogs.Messages()[1].text,
                      QStringLiteral(
                          "所选文件不是本系统的数据库，或者它的数据库密码不同，数据库没有恢复！"));
            EXPECT_EQ(dialogs.Messages()[1].style, 48);
            EXPECT_EQ(programEnds, 0);
            EXPECT_EQ(ReadAll(DatabaseFilePath()), before);
            EXPECT_TRUE(sharedDatabase.数据库连接1.IsOpen());
            EXPECT_TRUE(Timer("监视时钟")->isActive());
        }
    }

    // Null when no progress dialog has been created yet.
    QProgressDialog *Progress() const { return window->findChild<QProgressDialog *>(); }
    // Whether a back-up's copy or a restore's copy and check are under way: their busy dialog
    // is shown until the work has ended.
    bool FileWorkShown() const { return Progress() && Progress()->isVisible(); }
};

TEST_F(MainWindowBackup, back_up_asks_first_and_cancel_creates_nothing)
{
    dialogs.QueueAnswer(MessageAnswer::Cancel);
    window->FormForTests()->备份数据库菜单项->trigger();

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QString::fromUtf8(backupQuestion));
    EXPECT_EQ(dialogs.Messages()[0].style, 49);
    EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("警告"));
    // With the question cancelled, not even the Table folder is created.
    EXPECT_FALSE(QFileInfo::exists(run.File(QStringLiteral("Table"))));
}

TEST_F(MainWindowBackup, back_up_copies_the_open_database_into_table_and_says_so)
{
    RunBackup();

    ASSERT_EQ(dialogs.Messages().size(), 2);
    EXPECT_EQ(dialogs.Messages()[1].text, QStringLiteral("备份数据库完成！文件存放在Table目录下"));
    EXPECT_EQ(dialogs.Messages()[1].style, 0);
    const QString backup = run.File(QStringLiteral("Table/2024年03月05日09时07分00秒.bak"));
    // The back-up is a byte-for-byte copy of the live file.
    EXPECT_EQ(ReadAll(backup), ReadAll(DatabaseFilePath()));
    EXPECT_TRUE(sharedDatabase.数据库连接1.IsOpen());
}

TEST_F(MainWindowBackup, restoring_a_back_up_replaces_the_database_and_ends_the_program)
{
    // The back-up is taken before the member is added, so it holds no members while the live file
    // holds one.
    const QString backup = MakeBackup();
    AddMember();
    ASSERT_EQ(MembersAfterRestart(), 1);
    // MembersAfterRestart closed the physical file, so the shared connections are opened again
    // before the restore runs.
    ConnectSharedDatabase();

    RunRestore(backup);

    EXPECT_EQ(dialogs.MessageTexts(),
              QStringList({restoreQuestion, "数据库恢复成功！程序将关闭，请重新启动程序！"}));
    EXPECT_EQ(dialogs.Messages()[0].style, 49);
    EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("警告"));
    EXPECT_EQ(dialogs.Messages()[1].style, 0);
    // The file dialog is opened once, in the Table folder, with a trailing slash.
    EXPECT_EQ(dialogs.FileDialogFolders(), QStringList{run.Path() + QStringLiteral("/Table/")});
    EXPECT_EQ(programEnds, 1);
    // When the restore succeeds, both timers stop and the shared connection closes as the program
    // ends.
    EXPECT_FALSE(Timer("监视时钟")->isActive());
    EXPECT_FALSE(Timer("老板发邮件时钟")->isActive());
    EXPECT_FALSE(sharedDatabase.数据库连接1.IsOpen());
    EXPECT_EQ(ReadAll(DatabaseFilePath()), ReadAll(backup));
    EXPECT_EQ(MembersAfterRestart(), 0);
}

TEST_F(MainWindowBackup, a_cancelled_question_or_file_dialog_changes_nothing_and_work_goes_on)
{
    AddMember();
    const QByteArray before = ReadAll(DatabaseFilePath());

    // The question is cancelled first, so the file dialog is never opened. The second restore
    // passes the question but gets an empty file name, which counts as cancelled.
    dialogs.QueueAnswer(MessageAnswer::Cancel);
    window->FormForTests()->恢复数据库菜单项->trigger();
    EXPECT_TRUE(dialogs.FileDialogFolders().isEmpty());
    RunRestore(QString());

    EXPECT_EQ(dialogs.MessageTexts(), QStringList({restoreQuestion, restoreQuestion}));
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(ReadAll(DatabaseFilePath()), before);
    EXPECT_TRUE(Timer("监视时钟")->isActive());
    EXPECT_TRUE(Timer("老板发邮件时钟")->isActive());
    EXPECT_TRUE(sharedDatabase.数据库连接1.IsOpen());
    Recordset members;
    members.Bind(&sharedDatabase.会员数据库连接);
    EXPECT_TRUE(members.Open(QStringLiteral("会员")));
    EXPECT_EQ(members.RecordCount(), 1);
    // Neither cancelled path creates the Table folder.
    EXPECT_FALSE(QFileInfo::exists(run.File(QStringLiteral("Table"))));
}

TEST_F(MainWindowBackup, a_file_that_is_no_database_of_this_password_is_refused)
{
    const QString otherPassword = run.File(QStringLiteral("other.bak"));
    ASSERT_TRUE(CreateNewDatabase(otherPassword, QStringLiteral("anotherpassword"),
                                  QStringLiteral("admin"), QStringLiteral("admin123")));
    // Released so the restore reads the finished file from disk.
    DatabaseConnection::ClosePhysicalFile(otherPassword);
    const QString text = run.File(QStringLiteral("notes.txt"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("hello");
    notes.close();
    AddMember();
    ExpectRestoresRefused({otherPassword, text});
    // The floor still reads the live database.
    window->RefreshFloor();
    EXPECT_EQ(window->FormForTests()->房间列表框1->count(), 12);
}

TEST_F(MainWindowBackup, a_back_up_that_cannot_be_written_says_so)
{
    // A plain file named Table blocks the folder from being made, so the back-up cannot be
    // written.
    QFile blocker(run.File(QStringLiteral("Table")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    RunBackup();

    ASSERT_EQ(dialogs.Messages().size(), 2);
    EXPECT_EQ(dialogs.Messages()[1].text,
              QStringLiteral("备份数据库失败：Table目录不存在，也无法创建！"));
    EXPECT_EQ(dialogs.Messages()[1].style, 16);
    EXPECT_TRUE(sharedDatabase.数据库连接1.IsOpen());
}

TEST_F(MainWindowBackup, a_large_back_up_copies_off_the_ui_thread_behind_a_busy_dialog)
{
    // A few hundred megabytes, made fast: a table of zero-filled blobs.
    constexpr int megabytes = 400;
    ASSERT_TRUE(sharedDatabase.数据库连接1.Execute(QStringLiteral("CREATE TABLE 填充 (b BLOB)")));
    ASSERT_TRUE(sharedDatabase.数据库连接1.Execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO 填充 SELECT zeroblob(1048576) FROM n"),
        {megabytes}));
    // 400 << 20 is 419,430,400 bytes, so the file must be larger than the blobs alone.
    ASSERT_GT(QFileInfo(DatabaseFilePath()).size(), qint64(megabytes) << 20);
    const QByteArray live = FileDigest(DatabaseFilePath());

    // The event loop's gaps, from before the menu item is chosen until its message is shown.
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    bool sawBusyDialog = false;
    bool timersPaused = false;
    // A 5 ms precise timer. Each gap between its ticks measures how long the event loop was kept
    // from running.
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
        // On the first tick that sees the busy dialog, it records the label, the modality and the
        // paused timers, then tries both menu items again.
        if (FileWorkShown() && !sawBusyDialog) {
            // A mismatch leaves the flag false, so the next tick checks and triggers again.
            sawBusyDialog = Progress()->labelText() == QStringLiteral("正在备份数据库，请稍候……")
                && Progress()->windowModality() == Qt::ApplicationModal;
            timersPaused = !Timer("监视时钟")->isActive() && !Timer("老板发邮件时钟")->isActive();
            // Neither a second back-up nor a restore starts meanwhile: no question is asked.
            window->FormForTests()->备份数据库菜单项->trigger();
            window->FormForTests()->恢复数据库菜单项->trigger();
        }
    });
    dialogs.QueueAnswer(MessageAnswer::Ok);
    // Posted to the event loop, so the question and the copy start only once qWaitFor is running
    // and the ticker is measuring.
    QTimer::singleShot(0, window->FormForTests()->备份数据库菜单项, &QAction::trigger);
    clock.start();
    ticker.start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialogs.Messages().size() >= 2; }, 120000));
    const qint64 backupMs = clock.elapsed();
    ticker.stop();

    std::printf("back-up of %d MB: %lld ms, longest gap of the event loop %lld ms\n", megabytes,
                qlonglong(backupMs), qlonglong(longestGap));
    // The bound is 100 ms; the rest is room for a loaded machine.
    EXPECT_LT(longestGap, 250);
    EXPECT_TRUE(sawBusyDialog);
    EXPECT_TRUE(timersPaused);
    // Exactly two messages: the menu items triggered during the copy asked no question.
    EXPECT_EQ(dialogs.MessageTexts(),
              QStringList({backupQuestion, "备份数据库完成！文件存放在Table目录下"}));
    EXPECT_FALSE(FileWorkShown());
    EXPECT_TRUE(Timer("监视时钟")->isActive());
    EXPECT_TRUE(Timer("老板发邮件时钟")->isActive());
    EXPECT_TRUE(sharedDatabase.数据库连接1.IsOpen());
    const QString backup = run.File(QStringLiteral("Table/2024年03月05日09时07分00秒.bak"));
    // Both digests must equal the one taken before the back-up, so the copy matches and the live
    // file was not changed.
    EXPECT_EQ(FileDigest(backup), live);
    EXPECT_EQ(FileDigest(DatabaseFilePath()), live);
}

TEST_F(MainWindowBackup, a_restore_shows_its_work_and_refuses_a_second_start_meanwhile)
{
    const QString backup = MakeBackup();
    AddMember();

    StartRestore(backup);
    // The copy and check run off the UI thread: the window is painted and busy.
    ASSERT_TRUE(FileWorkShown());
    EXPECT_EQ(Progress()->labelText(), QStringLiteral("正在检查并恢复数据库，请稍候……"));
    EXPECT_EQ(Progress()->windowModality(), Qt::ApplicationModal);
    window->FormForTests()->恢复数据库菜单项->trigger();
    // The second trigger asked no question, so only the first one is listed.
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{restoreQuestion});

    ASSERT_TRUE(QTest::qWaitFor([this] { return !FileWorkShown(); }, 30000));
    EXPECT_EQ(dialogs.MessageTexts(),
              QStringList({restoreQuestion, "数据库恢复成功！程序将关闭，请重新启动程序！"}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(MembersAfterRestart(), 0);
}

TEST_F(MainWindowBackup, a_pipe_or_a_back_up_of_other_columns_is_refused_and_work_goes_on)
{
    const QString fifo = run.File(QStringLiteral("pipe.bak"));
    // A named pipe is created with owner-only access, for a restore to be offered something that
    // is not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString columns = run.File(QStringLiteral("columns.bak"));
    // A copy of the live file has the same database password, so the refusal must come from the
    // changed member table's columns.
    ASSERT_TRUE(QFile::copy(DatabaseFilePath(), columns));
    {
        DatabaseConnection db;
        ASSERT_TRUE(db.Connect(columns, configuration.databasePassword));
        ASSERT_TRUE(db.Execute(QStringLiteral("DROP TABLE 会员")));
        ASSERT_TRUE(
            db.Execute(QStringLiteral("CREATE TABLE 会员 (id INTEGER PRIMARY KEY, 卡号 TEXT)")));
    }
    // Released after the table was replaced, so the restore reads the changed file from disk.
    DatabaseConnection::ClosePhysicalFile(columns);
    AddMember();
    ExpectRestoresRefused({fifo, columns});
}

} // namespace
