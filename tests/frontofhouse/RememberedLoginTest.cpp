/*
 * Checks what sign-in stores in Configuration.ini and what the login window shows from it when
 * opened again. Each test drives the login window through the fixture's helpers, such as
 * SignInOnce, OpenLoginWindow and TypeLogin, and then reads the file back, as raw bytes or one
 * value at a time. The file is kept as GBK text, with one section per account holding the keys 帐户,
 * 密码 and 记忆. Other tests cover a password enciphered with a key that no longer matches, bytes that
 * are not GBK, a full disk, a link planted at the file's path and a name GBK cannot encode.
 */
#include "LoginWindowFixture.h"

#include "support/PlantedLink.h"
#include "support/SmallFileSystem.h"
#include "support/StandardErrorCapture.h"

#include "platform/Cipher.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

namespace {
QString IniPath()
{
    // Configuration.ini lies in the run folder, which both the window and these tests read.
    return RunFolderPath(QStringLiteral("Configuration.ini"));
}
} // namespace

TEST_F(LoginWindowTest, sign_in_without_remembering_writes_the_section_in_gbk)
{
    // The last argument is the remember flag. With it off, the section is still written, but with
    // an empty 密码 and 记忆=假.
    SignInOnce(QStringLiteral("admin"), QStringLiteral("admin123"), false);

    // Compares whole bytes, so the GBK encoding, the CRLF line ends and the blank line before the
    // section are all part of the contract.
    EXPECT_EQ(ConfigurationIniBytes(),
              ToGbk(QStringLiteral("\r\n[admin]\r\n帐户=admin\r\n密码=\r\n记忆=假\r\n")));
}

TEST_F(LoginWindowTest, a_remembered_password_is_enciphered_and_comes_back)
{
    SignInOnce(QStringLiteral("admin"), QStringLiteral("admin123"), true);

    const QString stored = ReadIniValue(IniPath(), QStringLiteral("admin"), QStringLiteral("密码"));
    // The stored text must not hold the plain password anywhere, not even as a substring.
    EXPECT_FALSE(stored.contains(QStringLiteral("admin123")));
    // DecipherText gives an optional, so a key that fails to decipher can be told apart from an
    // empty password.
    EXPECT_EQ(DecipherText(stored, configuration.rememberedPasswordKey),
              std::optional<QString>(QStringLiteral("admin123")));
    EXPECT_EQ(ReadIniValue(IniPath(), QStringLiteral("admin"), QStringLiteral("记忆")),
              QStringLiteral("真"));
    EXPECT_TRUE(ConfigurationIniBytes().contains(ToGbk(QStringLiteral("记忆=真\r\n"))));

    // Opening the window again must fill the account, password and remember box from the section
    // that was just written.
    OpenLoginWindow();
    EXPECT_EQ(AccountBox()->currentText(), QStringLiteral("admin"));
    EXPECT_EQ(PasswordBox()->text(), QStringLiteral("admin123"));
    EXPECT_TRUE(RememberBox()->isChecked());
}

TEST_F(LoginWindowTest, a_password_enciphered_with_another_key_comes_back_empty)
{
    SignInOnce(QStringLiteral("admin"), QStringLiteral("admin123"), true);
    // The key changes only after the password was stored, so the stored text can no longer be
    // deciphered.
    configuration.rememberedPasswordKey = QStringLiteral("anotherkey");

    OpenLoginWindow();
    // A password that fails to decipher shows as empty, while 记忆=真 still checks the remember box.
    EXPECT_EQ(PasswordBox()->text(), QString());
    EXPECT_TRUE(RememberBox()->isChecked());
}

TEST_F(LoginWindowTest, accounts_keep_their_first_order_and_choosing_one_loads_its_settings)
{
    AddAccount(QStringLiteral("clerk"), MakePasswordHash(QStringLiteral("c1")),
               QStringLiteral("1|"));
    SignInOnce(QStringLiteral("admin"), QStringLiteral("admin123"), true);
    SignInOnce(QStringLiteral("clerk"), QStringLiteral("c1"), false);
    // admin signs in again after clerk, but its section must stay first and must not be moved or
    // written twice.
    SignInOnce(QStringLiteral("admin"), QStringLiteral("admin123"), true);

    EXPECT_EQ(ReadIniSections(IniPath()),
              QStringList({QStringLiteral("admin"), QStringLiteral("clerk")}));

    OpenLoginWindow();
    QComboBox *accounts = AccountBox();
    ASSERT_EQ(accounts->count(), 2);
    // The window picks the first section in the file, not the account that signed in last.
    EXPECT_EQ(accounts->currentText(), QStringLiteral("admin"))
        << "the first section, not the last used";
    EXPECT_EQ(PasswordBox()->text(), QStringLiteral("admin123"));

    // setCurrentIndex alone does not emit activated, so the lambda emits it by hand, as a user's
    // choice would.
    const auto choose = [accounts](int index) {
        accounts->setCurrentIndex(index);
        emit accounts->activated(index);
    };
    choose(1);
    // clerk was signed in with remembering off, so its password is empty and its box is unchecked.
    EXPECT_EQ(PasswordBox()->text(), QString());
    EXPECT_FALSE(RememberBox()->isChecked());

    choose(0);
    EXPECT_EQ(PasswordBox()->text(), QStringLiteral("admin123"));
    EXPECT_TRUE(RememberBox()->isChecked());

    // adminx matches no section, so the settings loaded for admin must be cleared rather than
    // kept.
    QTest::keyClick(accounts->lineEdit(), Qt::Key_X);
    EXPECT_EQ(accounts->currentText(), QStringLiteral("adminx"));
    EXPECT_EQ(PasswordBox()->text(), QString());
    EXPECT_FALSE(RememberBox()->isChecked());
}

TEST_F(LoginWindowTest, a_typed_account_is_not_completed_to_a_remembered_one)
{
    // The section is written straight into the file, so cash10 is known to the window without any
    // sign-in.
    ASSERT_TRUE(WriteIniValue(IniPath(), QStringLiteral("cash10"), QStringLiteral("帐户"),
                              QStringLiteral("cash10")));
    OpenLoginWindow();
    AccountBox()->clearEditText();
    // The box has the focus, as when the cashier clicks into it.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(AccountBox()->lineEdit(), &focusIn);

    // cash1 is a prefix of cash10; a completer would turn the text into cash10.
    QTest::keyClicks(AccountBox()->lineEdit(), QStringLiteral("cash1"));

    EXPECT_EQ(AccountBox()->currentText(), QStringLiteral("cash1"));
}

TEST_F(LoginWindowTest, configuration_ini_with_bytes_that_are_no_gbk_still_opens)
{
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first section's name and its key/value line hold bytes that GBK cannot read. A
        // readable [admin] section follows it.
        file.write("\r\n[\xff\xff"
                   "adm]\r\n\xc3\x28=\xa0\r\n[admin]\r\n\xe5\xb8\x90=\x81\r\n"
                   "\xd5\xca\xbb\xa7=admin\r\n");
    }

    OpenLoginWindow();
    // The unreadable section still counts as an entry, which puts admin second.
    EXPECT_EQ(AccountBox()->count(), 2);
    EXPECT_EQ(AccountBox()->itemText(1), QStringLiteral("admin"));
    TypeLogin(QStringLiteral("admin"), QStringLiteral("admin123"));
    ClickSignIn();
    EXPECT_NE(MainWindow::Instance(), nullptr);
}

// A full disk at the sign-in: Configuration.ini stays whole, the error is logged, the cashier is
// told, and the sign-in goes on.
TEST_F(LoginWindowTest, configuration_ini_on_a_full_disk_is_kept_whole_and_the_cashier_told)
{
    SignInOnce(QStringLiteral("admin"), QStringLiteral("admin123"), false);
    const QByteArray before = ConfigurationIniBytes();
    // The small file system is mounted over the run folder. Where it cannot be mounted, for
    // example without the needed rights, the test is skipped with the reason.
    SmallFileSystem small(run.Path());
    if (!small.Mounted())
        GTEST_SKIP() << small.Why().toStdString();
    // The disk is filled only after the first sign-in, so `before` holds a complete file to
    // compare against.
    ASSERT_TRUE(small.Fill());

    StandardErrorCapture errors;
    OpenLoginWindow();
    TypeLogin(QStringLiteral("admin"), QStringLiteral("admin123"), true);
    ClickSignIn();
    EXPECT_NE(MainWindow::Instance(), nullptr);
    // The failed save must leave the earlier bytes untouched and must not leave a truncated file.
    EXPECT_EQ(ConfigurationIniBytes(), before);
    EXPECT_TRUE(
        dialogs.MessageTexts().contains(QStringLiteral("磁盘空间不足，无法保存 Configuration.ini")))
        << dialogs.MessageTexts().join(u'|').toStdString();
    EXPECT_TRUE(errors.Text().contains(QStringLiteral("No space left on device")))
        << errors.Text().toStdString();
    CloseWindows();
}

TEST_F(LoginWindowTest, a_link_at_configuration_ini_is_replaced_and_its_target_left_alone)
{
    // The link is planted before the first write, so that write meets it.
    PlantedLink link(IniPath());
    SignInOnce(QStringLiteral("admin"), QStringLiteral("admin123"), true);
    // Checks that the link itself was replaced by the new file. The file reached through it keeps
    // its content.
    link.ExpectReplaced();
    EXPECT_EQ(ReadIniValue(IniPath(), QStringLiteral("admin"), QStringLiteral("记忆")),
              QStringLiteral("真"));
}

// A name GBK cannot hold would be written as "?" and never found again: each sign-in would add
// a section. Such a sign-in is not remembered.
TEST_F(LoginWindowTest, an_account_name_the_file_cannot_hold_is_not_remembered)
{
    const QString name = QStringLiteral("啤酒🍺😀");
    AddAccount(name, MakePasswordHash(QStringLiteral("p1")), QStringLiteral("1|"));
    // Three remembered sign-ins, which would leave three unfindable sections if each were written.
    for (int i = 0; i < 3; ++i)
        SignInOnce(name, QStringLiteral("p1"), true);
    // admin signs in last, so the file exists and its section list can be checked.
    SignInOnce(QStringLiteral("admin"), QStringLiteral("admin123"), false);
    EXPECT_EQ(ReadIniSections(IniPath()), QStringList{QStringLiteral("admin")});
}

// A first start that could not write its files says why, not that the database failed.
TEST_F(LoginWindowTest, a_failed_first_start_shows_its_reason_and_ends)
{
    const QString reason = QStringLiteral("磁盘空间不足，无法保存 setup.ini");
    // The given function stands in for the first-start work. The text it returns is the reason the
    // window shows.
    LoginWindow::PrepareDatabaseFirst([reason] { return reason; });
    OpenLoginWindow();
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{reason});
    // The reason must be the only message, and the program must end exactly once.
    EXPECT_EQ(programEnds, 1);
}
