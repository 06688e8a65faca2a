#include "LoginWindowFixture.h"

#include "platform/Cipher.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

namespace {
QString IniPath()
{
    return RunFolderPath(QStringLiteral("Configuration.ini"));
}
} // namespace

TEST_F(LoginWindowTest, sign_in_without_remembering_writes_the_section_in_gbk)
{
    SignInOnce(QStringLiteral("admin"), QStringLiteral("admin123"), false);

    EXPECT_EQ(ConfigurationIniBytes(),
              ToGbk(QStringLiteral("\r\n[admin]\r\n帐户=admin\r\n密码=\r\n记忆=假\r\n")));
}

TEST_F(LoginWindowTest, a_remembered_password_is_enciphered_and_comes_back)
{
    SignInOnce(QStringLiteral("admin"), QStringLiteral("admin123"), true);

    const QString stored = ReadIniValue(IniPath(), QStringLiteral("admin"), QStringLiteral("密码"));
    EXPECT_FALSE(stored.contains(QStringLiteral("admin123")));
    EXPECT_EQ(DecipherText(stored, configuration.rememberedPasswordKey),
              std::optional<QString>(QStringLiteral("admin123")));
    EXPECT_EQ(ReadIniValue(IniPath(), QStringLiteral("admin"), QStringLiteral("记忆")),
              QStringLiteral("真"));
    EXPECT_TRUE(ConfigurationIniBytes().contains(ToGbk(QStringLiteral("记忆=真\r\n"))));

    OpenLoginWindow();
    EXPECT_EQ(AccountBox()->currentText(), QStringLiteral("admin"));
    EXPECT_EQ(PasswordBox()->text(), QStringLiteral("admin123"));
    EXPECT_TRUE(RememberBox()->isChecked());
}

TEST_F(LoginWindowTest, a_password_enciphered_with_another_key_comes_back_empty)
{
    SignInOnce(QStringLiteral("admin"), QStringLiteral("admin123"), true);
    configuration.rememberedPasswordKey = QStringLiteral("anotherkey");

    OpenLoginWindow();
    EXPECT_EQ(PasswordBox()->text(), QString());
    EXPECT_TRUE(RememberBox()->isChecked());
}

TEST_F(LoginWindowTest, accounts_keep_their_first_order_and_choosing_one_loads_its_settings)
{
    AddAccount(QStringLiteral("clerk"), MakePasswordHash(QStringLiteral("c1")),
               QStringLiteral("1|"));
    SignInOnce(QStringLiteral("admin"), QStringLiteral("admin123"), true);
    SignInOnce(QStringLiteral("clerk"), QStringLiteral("c1"), false);
    SignInOnce(QStringLiteral("admin"), QStringLiteral("admin123"), true);

    EXPECT_EQ(ReadIniSections(IniPath()),
              QStringList({QStringLiteral("admin"), QStringLiteral("clerk")}));

    OpenLoginWindow();
    QComboBox *accounts = AccountBox();
    ASSERT_EQ(accounts->count(), 2);
    EXPECT_EQ(accounts->currentText(), QStringLiteral("admin"))
        << "the first section, not the last used";
    EXPECT_EQ(PasswordBox()->text(), QStringLiteral("admin123"));

    const auto choose = [accounts](int index) {
        accounts->setCurrentIndex(index);
        emit accounts->activated(index);
    };
    choose(1);
    EXPECT_EQ(PasswordBox()->text(), QString());
    EXPECT_FALSE(RememberBox()->isChecked());

    choose(0);
    EXPECT_EQ(PasswordBox()->text(), QStringLiteral("admin123"));
    EXPECT_TRUE(RememberBox()->isChecked());

    QTest::keyClick(accounts->lineEdit(), Qt::Key_X);
    EXPECT_EQ(accounts->currentText(), QStringLiteral("adminx"));
    EXPECT_EQ(PasswordBox()->text(), QString());
    EXPECT_FALSE(RememberBox()->isChecked());
}

TEST_F(LoginWindowTest, a_typed_account_is_not_completed_to_a_remembered_one)
{
    ASSERT_TRUE(WriteIniValue(IniPath(), QStringLiteral("cash10"), QStringLiteral("帐户"),
                              QStringLiteral("cash10")));
    OpenLoginWindow();
    AccountBox()->clearEditText();
    // The box has the focus, as when the cashier clicks into it.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(AccountBox()->lineEdit(), &focusIn);

    QTest::keyClicks(AccountBox()->lineEdit(), QStringLiteral("cash1"));

    EXPECT_EQ(AccountBox()->currentText(), QStringLiteral("cash1"));
}

TEST_F(LoginWindowTest, configuration_ini_with_bytes_that_are_no_gbk_still_opens)
{
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\r\n[\xff\xff"
                   "adm]\r\n\xc3\x28=\xa0\r\n[admin]\r\n\xe5\xb8\x90=\x81\r\n"
                   "\xd5\xca\xbb\xa7=admin\r\n");
    }

    OpenLoginWindow();
    EXPECT_EQ(AccountBox()->count(), 2);
    EXPECT_EQ(AccountBox()->itemText(1), QStringLiteral("admin"));
    TypeLogin(QStringLiteral("admin"), QStringLiteral("admin123"));
    ClickSignIn();
    EXPECT_NE(MainWindow::Instance(), nullptr);
}
