/*
 * Drives the sign-in window through the fixture's run folder and scripted dialogs, and checks what
 * each path leaves behind: the configuration file, the signed-in user, the messages shown, the
 * failure count, the program-end hook and the database file's bytes. Most tests open the window
 * with OpenLoginWindow, which waits for the start-up check of the database file. The two tests on
 * sign-in during that check build the window directly instead and call SubmitLogin before the
 * event loop has run. Every window is closed through CloseWindows, whose deferred deletes must run
 * before a later window is opened.
 */
#include "LoginWindowFixture.h"

#include "data/SignedInUser.h"
#include "support/StandardErrorCapture.h"

#include <QFile>
#include <QStyle>

TEST_F(LoginWindowTest, first_start_creates_configuration_ini_and_shows_an_empty_form)
{
    OpenLoginWindow();

    // On a first start the configuration file is created holding only a line break, so an empty
    // account list follows from an empty file and not from a missing one.
    EXPECT_EQ(ConfigurationIniBytes(), QByteArray("\r\n"));
    EXPECT_EQ(AccountBox()->count(), 0);
    EXPECT_EQ(PasswordBox()->text(), QString());
    EXPECT_EQ(PasswordBox()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(PasswordBox()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                PasswordBox()),
              u'*');
    // Only the owner's read and write bits are expected; any bit for group or others fails the
    // test.
    EXPECT_EQ(QFile::permissions(run.File(QStringLiteral("Configuration.ini"))),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
        << "it will hold remembered passwords";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("zavodezu"));
    EXPECT_EQ(window->size(), QSize(450, 304));
    EXPECT_FALSE(Unit<QLabel>("超级链接框1")->isVisible());
    // Every push button in the window is checked, so a button added later is covered with no
    // change here.
    for (const QPushButton *button : window->findChildren<QPushButton *>()) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    }
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    EXPECT_EQ(programEnds, 0);
}

TEST_F(LoginWindowTest, sign_in_cases)
{
    // The plain account stores its password as typed, and the other two store a hash. Together
    // they show that both stored forms are accepted.
    AddAccount(QStringLiteral("plain"), QStringLiteral("plain1"), QStringLiteral("1|1|"));
    const QString oddHash = MakePasswordHash(QStringLiteral("odd1"));
    // The flags are stored as text and come back split on the bar, with the trailing empty piece
    // dropped. For example, "2|-1|abc|0|" gives the four strings 2, -1, abc and 0, unparsed.
    AddAccount(QStringLiteral("odd"), oddHash, QStringLiteral("2|-1|abc|0|"));
    AddAccount(QStringLiteral("短"), MakePasswordHash(QStringLiteral("pw")), QStringLiteral("1|"));

    const QString wrong = QStringLiteral("用户口令不正确，请重新输入！");
    struct Case
    {
        const char *what;
        QString account;
        QString password;
        QString message; // empty: signed in
        int style;
        QString title;
        int failures;
        QVector<QString> permissions;
    };
    // The default admin account is expected to hold permissionItemCount flags, each "1".
    const QVector<QString> allFlags(permissionItemCount, QStringLiteral("1"));
    // The "ADMIN" case shows that account names match with letter case. The case that types the
    // stored hash as the password shows that the typed text is hashed before the comparison and is
    // never matched against the hash as text.
    const QVector<Case> cases = {
        {"right account and password", "admin", "admin123", {}, 0, {}, 0, allFlags},
        {"account in another letter case", "ADMIN", "admin123", wrong, 64, "错误", 1, {}},
        {"wrong password", "admin", "admin124", wrong, 64, "错误", 1, {}},
        {"unknown account", "nobody", "admin123", wrong, 64, "错误", 1, {}},
        {"empty password is not counted", "admin", "", "请输入密码", 0, {}, 0, {}},
        {"plain stored password", "plain", "plain1", {}, 0, {}, 0, {"1", "1"}},
        {"stored hash typed as password", "odd", oddHash, wrong, 64, "错误", 1, {}},
        {"odd flags", "odd", "odd1", {}, 0, {}, 0, {"2", "-1", "abc", "0"}},
        {"one flag", "短", "pw", {}, 0, {}, 0, {"1"}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The user is reset before each case, so a refused case can show that nothing was written
        // into it.
        currentUser = SignedInUser{};
        dialogs.ClearMessages();
        OpenLoginWindow();
        TypeLogin(c.account, c.password);
        ClickSignIn();

        if (c.message.isEmpty()) {
            ASSERT_NE(MainWindow::Instance(), nullptr);
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(currentUser.userName, c.account);
            EXPECT_EQ(currentUser.permissions, c.permissions);
            EXPECT_EQ(currentUser.userType,
                      c.account == QStringLiteral("admin") ? QStringLiteral("超级管理员")
                                                           : QStringLiteral("操作员"));
        } else {
            ASSERT_FALSE(dialogs.Messages().isEmpty());
            const ScriptedDialogs::Message &shown = dialogs.Messages().first();
            EXPECT_EQ(shown.text, c.message);
            EXPECT_EQ(shown.style, c.style);
            EXPECT_EQ(shown.title, c.title);
            EXPECT_EQ(MainWindow::Instance(), nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(AccountBox()->currentText(), c.account) << "typed texts stay";
            EXPECT_EQ(PasswordBox()->text(), c.password);
            EXPECT_EQ(currentUser.userName, QString());
        }
        // Each case opens a new window, so the count starts at zero. An empty password shows its
        // own message and leaves the count at zero.
        EXPECT_EQ(window->LoginFailureCount(), c.failures);
        EXPECT_EQ(programEnds, 0);
        CloseWindows();
    }
}

// Four attempts, of which the empty one does not count, so the third counted failure is the fourth
// click. Only that click ends the program.
TEST_F(LoginWindowTest, third_failure_ends_the_program_and_an_empty_password_does_not_count)
{
    OpenLoginWindow();
    const auto attempt = [this](const QString &password) {
        TypeLogin(QStringLiteral("admin"), password);
        ClickSignIn();
    };
    attempt(QStringLiteral("bad1"));
    attempt(QStringLiteral("bad2"));
    attempt(QString());
    EXPECT_EQ(programEnds, 0);
    // The capture starts just before the third counted failure, so the expected line must come
    // from that click alone.
    StandardErrorCapture standardError;
    attempt(QStringLiteral("bad3"));
    EXPECT_TRUE(standardError.Text().contains(
        QStringLiteral("sign-in refused 3 times: the sign-in window closes")))
        << standardError.Text().toStdString();

    // Four messages: two refusals, the empty-password prompt, and a final message with a different
    // text and style.
    ASSERT_EQ(dialogs.Messages().size(), 4);
    const QStringList texts
        = {QStringLiteral("用户口令不正确，请重新输入！"),
           QStringLiteral("用户口令不正确，请重新输入！"), QStringLiteral("请输入密码"),
           QStringLiteral("用户口令不正确，请勿非法登录！")};
    EXPECT_EQ(dialogs.MessageTexts(), texts);
    EXPECT_EQ(dialogs.Messages().last().style, 48);
    EXPECT_EQ(dialogs.Messages().last().title, QStringLiteral("错误"));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(MainWindow::Instance(), nullptr);
    // The window is deleted through deferred deletion, and only running the posted DeferredDelete
    // events makes the QPointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the sign-in window is destroyed";
}

TEST_F(LoginWindowTest, cancel_and_close_buttons_end_the_program_without_a_main_window)
{
    for (const char *button : {"取消按钮", "图形按钮10"}) {
        SCOPED_TRACE(button);
        // The count is reset because each button is expected to end the program exactly once per
        // window.
        programEnds = 0;
        OpenLoginWindow();
        QTest::mouseClick(Unit<QPushButton>(button), Qt::LeftButton);
        EXPECT_EQ(programEnds, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

TEST_F(LoginWindowTest, damaged_database_file_shows_the_failure_and_stays_untouched)
{
    const QString path = DatabaseFilePath();
    // A fixed byte pattern that cannot be a database; for example, byte 7 is (7 * 37 + 11) & 0xFF
    // = 270 & 0xFF = 14.
    QByteArray damaged(8192, '\0');
    for (int i = 0; i < damaged.size(); ++i)
        damaged[i] = char((i * 37 + 11) & 0xFF);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
    }

    StandardErrorCapture standardError;
    OpenLoginWindow();
    EXPECT_TRUE(standardError.Text().contains(QStringLiteral("failed its check: the program ends")))
        << standardError.Text().toStdString();

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages().first().text, QStringLiteral("数据库连接失败"));
    EXPECT_EQ(dialogs.Messages().first().style, 16);
    EXPECT_EQ(dialogs.Messages().first().title, QString());
    EXPECT_EQ(programEnds, 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed check leaves the file byte for byte as it was written.
    EXPECT_EQ(file.readAll(), damaged);
}

TEST_F(LoginWindowTest, both_links_show_the_default_password_only_while_the_account_has_it)
{
    const QString kept
        = QStringLiteral("欢迎使用Kestrune软件\n\n默认账号：admin\n默认密码：admin123");
    const QString changed = QStringLiteral(
        "欢迎使用Kestrune软件\n\n默认账号：admin\n默认密码已修改，\n请向店主或系统管理员询问。");
    struct Case
    {
        const char *name;
        // The cases run in order against one database, and each update overwrites the previous
        // one. The first case must stay first, because it relies on no update having been made
        // yet.
        QString storedPassword; // empty: the new database's account as it is
        QString expected;
    };
    const Case cases[] = {
        {"first password, hashed", {}, kept},
        {"first password kept in the clear by an older database", QStringLiteral("admin123"), kept},
        {"changed", MakePasswordHash(QStringLiteral("s3cret!")), changed},
        {"changed, kept in the clear", QStringLiteral("s3cret!"), changed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty stored password means no update is made, so the account keeps what the new
        // database gave it.
        if (!c.storedPassword.isEmpty()) {
            DatabaseConnection connection;
            ASSERT_TRUE(connection.Connect(DatabaseFilePath(), configuration.databasePassword));
            ASSERT_TRUE(connection.Execute(
                QStringLiteral("UPDATE 登陆表 SET 用户密码 = ? WHERE 用户姓名 = ?"),
                {c.storedPassword, configuration.defaultAccount}));
        }
        OpenLoginWindow();
        // Both links are expected to show the same notice.
        for (const char *link : {"超级链接框4", "超级链接框3"}) {
            SCOPED_TRACE(link);
            QString title;
            QString text;
            // The queued callback runs in place of the modal notice. It copies the title and label
            // text, then accepts, so the press returns without a real dialog blocking.
            dialogs.QueueModal([&](QDialog *notice) {
                title = notice->windowTitle();
                text = notice->findChild<QLabel *>(QStringLiteral("透明标签1"))->text();
                return int(QDialog::Accepted);
            });
            QTest::mousePress(Unit<QLabel>(link), Qt::LeftButton);
            EXPECT_EQ(title, QStringLiteral("忘记密码"));
            EXPECT_EQ(text, c.expected);
            // The changed notice must not reveal the default password anywhere in its text.
            if (c.expected == changed) {
                EXPECT_FALSE(text.contains(QStringLiteral("admin123")));
            }
        }
        CloseWindows();
    }
}

// A page of the bills damaged: the file opens and the account table reads, so only the check
// of the whole file finds it. A sign-in asked for while the check runs waits for it and is
// refused with the connection failure; the file stays as it was.
TEST_F(LoginWindowTest, sign_in_waits_for_the_file_check_and_a_damaged_page_refuses_it)
{
    const QString path = DatabaseFilePath();
    qint64 offset = 0;
    {
        DatabaseConnection connection;
        ASSERT_TRUE(connection.Connect(path, configuration.databasePassword));
        Recordset rows;
        rows.Bind(&connection);
        ASSERT_TRUE(
            rows.Open(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '账单'")));
        const qint64 page = rows.ReadWhole(QStringLiteral("rootpage"));
        ASSERT_TRUE(rows.Open(QStringLiteral("PRAGMA cipher_page_size")));
        const qint64 pageSize = rows.ReadWhole(rows.ColumnNames().value(0));
        // Pages are numbered from 1, so the table's root page starts at (page - 1) * pageSize.
        // Adding half a page lands inside that page. For example, page 3 with 4096-byte pages
        // gives 2 * 4096 + 2048 = 10240.
        offset = (page - 1) * pageSize + pageSize / 2;
        rows.Close();
        connection.Close();
        // The physical file is released before its bytes are edited from outside the database
        // layer.
        DatabaseConnection::ClosePhysicalFile(path);
    }
    QByteArray bytes;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        bytes = file.readAll();
        ASSERT_GT(bytes.size(), offset + 1);
        // XOR with a non-zero constant always changes a byte, so both bytes at the offset are sure
        // to differ from the originals.
        bytes[offset] = char(bytes[offset] ^ 0x5A);
        bytes[offset + 1] = char(bytes[offset + 1] ^ 0xA5);
        file.seek(0);
        // The buffer has the same size as the file, so writing it from offset zero rewrites the
        // file in place.
        file.write(bytes);
    }

    // Built directly instead of through OpenLoginWindow, which would wait for the check to finish
    // before returning.
    window = new LoginWindow(MainWindowAfterSignIn());
    // The check's result arrives through the event loop, which has not run yet.
    EXPECT_FALSE(window->DatabaseCheckDone());
    TypeLogin(QStringLiteral("admin"), QStringLiteral("admin123"));
    // Called directly because the window has not been shown, so there is no visible button to
    // click.
    window->SubmitLogin();
    EXPECT_EQ(MainWindow::Instance(), nullptr);
    // While the sign-in waits for the check, its button stays disabled and no message is shown
    // yet.
    EXPECT_FALSE(Unit<QPushButton>("登录按钮")->isEnabled());
    EXPECT_TRUE(dialogs.Messages().isEmpty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return programEnds > 0; }, 15000));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(MainWindow::Instance(), nullptr);
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages().first().text, QStringLiteral("数据库连接失败"));
    EXPECT_EQ(dialogs.Messages().first().style, 16);
    // After a failed check, DatabaseCheckDone stays false.
    EXPECT_FALSE(window->DatabaseCheckDone());
    // Unlike a first start that passes the check, a failed check writes no configuration file.
    EXPECT_FALSE(QFile::exists(run.File(QStringLiteral("Configuration.ini"))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

TEST_F(LoginWindowTest, sign_in_asked_during_the_file_check_goes_on_once_it_passes)
{
    window = new LoginWindow(MainWindowAfterSignIn());
    EXPECT_FALSE(window->DatabaseCheckDone());
    TypeLogin(QStringLiteral("admin"), QStringLiteral("admin123"));
    window->SubmitLogin();
    EXPECT_EQ(MainWindow::Instance(), nullptr);
    // The sign-in queued during the check completes on its own once the check passes, with no
    // second click.
    ASSERT_TRUE(QTest::qWaitFor([] { return MainWindow::Instance() != nullptr; }, 15000));
    EXPECT_TRUE(window->DatabaseCheckDone());
    EXPECT_TRUE(Unit<QPushButton>("登录按钮")->isEnabled());
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    EXPECT_EQ(programEnds, 0);
}
