/*
 * Tests the settings window against the 设置 table and currentSettings. SettingsShown stores a
 * distinct text in each column and loads currentSettings. It then changes the three prices in the
 * table alone, which shows which source the window reads. The tests check what each box and check
 * box shows, and that saving stores the boxes as typed and reloads currentSettings. They also
 * check that check boxes write hidden mirror boxes which the save reads, how mail addresses are
 * checked, how the colour is stored, and how the window opens, closes and is offered.
 */
#include "SettingsWindowFixture.h"

#include "data/Settings.h"
#include "frontofhouse/TableTextColour.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"

#include <QPointer>

namespace {

// Each setting column with a text of its own, 成人 and 押金 different in the table and in
// currentSettings, and a boolean that is neither 真 nor 假.
class SettingsShown : public SettingsWindowTest
{
protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        const QStringList pairs = {
            "店名=小肥羊",
            "是否打印=",
            "托盘提示=真",
            "桌号颜色=255",
            "设置限时=1.5",
            "POS标题=标题",
            "POS底行1=底1",
            "POS底行=热线",
            "POS其它信息=其它",
            "换行标线=====",
            "积分金额比=2",
            "库存报警数=7",
            "打印页数=3",
            "库存报警是否提示=是",
            "服务器地址=qq",
            "服务器端口=465",
            "服务器帐号=boss@qq.com",
            "服务器密码=mail secret",
            "邮件主题=今日报表",
            "老板邮箱=o@x.cn",
            "等待的时间=21时30分10秒",
            "报警附件=假",
            "账单附件=真",
            "是否开启邮件发送=真",
        };
        for (const QString &pair : pairs)
            SetSetting(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        ConnectAndLoadSettingsForTest();
        // The window reads the prices from the table, not from currentSettings.
        SetSetting(QStringLiteral("成人"), QStringLiteral("48"));
        SetSetting(QStringLiteral("儿童"), QStringLiteral("24"));
        SetSetting(QStringLiteral("押金"), QStringLiteral("20"));
        ASSERT_NE(OpenFromMenu(), nullptr);
    }

    void ConnectAndLoadSettingsForTest()
    {
        ConnectSharedDatabase();
        LoadCurrentSettings();
    }
};

TEST_F(SettingsShown, shows_the_stored_values_and_no_printer_selected)
{
    EXPECT_EQ(Open()->windowTitle(), QStringLiteral("设置窗口"));
    EXPECT_FALSE(Open()->isModal());
    // The first tab is shown on opening.
    EXPECT_EQ(Find<QTabWidget>("选择夹1")->currentIndex(), 0);
    const struct
    {
        const char *box;
        const char *text;
    } shown[] = {
        {"店名编辑框", "小肥羊"},
        {"成人编辑框", "48"},
        {"儿童编辑框", "24"},
        {"押金编辑框", "20"},
        {"限时编辑框", "1.5"},
        {"编辑框_POS标题", "标题"},
        {"编辑框_POS底1", "底1"},
        {"编辑框_POS底2", "热线"},
        {"编辑框_POS其它信息", "其它"},
        {"编辑框_换行标线", "===="},
        {"编辑框_积分规则", "2"},
        {"编辑框_库存报警", "7"},
        {"编辑框_打印页数", "3"},
        {"编辑框_服务器地址", "qq"},
        {"编辑框_服务器端口", "465"},
        {"编辑框_服务器帐号", "boss@qq.com"},
        {"编辑框_服务器密码", ""},
        {"编辑框_邮件主题", "今日报表"},
        {"编辑框_老板邮箱", "o@x.cn"},
        {"编辑框_等待的时间", "21时30分10秒"},
        {"打印编辑框", ""},
        {"托盘编辑框", "真"},
        {"报警提示_编辑框", "是"},
        {"报警附件_编辑框", "假"},
        {"账单附件_编辑框", "真"},
        {"是否开启邮件发送_编辑框", "真"},
    };
    for (const auto &s : shown)
        EXPECT_EQ(Edit(s.box)->text(), QString::fromUtf8(s.text)) << s.box;
    EXPECT_EQ(Edit("编辑框_服务器密码")->echoMode(), QLineEdit::Password);
    // 打印编辑框 is a hidden mirror of the auto-print check box.
    EXPECT_FALSE(Edit("打印编辑框")->isVisible());

    const struct
    {
        const char *box;
        bool checked;
    } checks[] = {
        {"选择框_自动打票", false}, {"托盘_框选择框", true},   {"报警提示_选择框", false},
        {"报警附件_选择框", false}, {"账单附件_选择框", true}, {"是否开启邮件提醒_选择框", true},
    };
    // Only the exact text 真 checks a box: an empty text, 是 and 假 all leave it unchecked.
    for (const auto &c : checks)
        EXPECT_EQ(Check(c.box)->isChecked(), c.checked) << c.box;

    // 255 shows as pure red, because the low byte of the stored number is red.
    EXPECT_EQ(Picker()->Colour(), QColor(255, 0, 0));
    EXPECT_EQ(Printers()->count(), InstalledPrinterNames().size());
    EXPECT_TRUE(Printers()->selectedItems().isEmpty());
}

TEST_F(SettingsShown, saves_as_typed_with_no_printer_and_closes)
{
    // A price that is not a number is stored as typed, not refused.
    Edit("成人编辑框")->setText(QStringLiteral("四十"));
    Edit("编辑框_等待的时间")->setText(QStringLiteral("8点"));
    // The table survives and this text comes back unchanged.
    Edit("店名编辑框")->setText(QStringLiteral("x'); DROP TABLE 设置;--"));
    // The QPointer turns null once the saved window is deleted.
    QPointer<SettingsWindow> saving = Open();
    Save();

    ASSERT_EQ(dialogs.Messages().size(), 2);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("设置成功"));
    EXPECT_EQ(dialogs.Messages()[0].style, 0);
    EXPECT_TRUE(dialogs.Messages()[0].title.isEmpty());
    // No printer is chosen, so setting the default printer fails after the settings themselves
    // succeed.
    EXPECT_EQ(dialogs.Messages()[1].text, QStringLiteral("设置默认打印机失败"));
    EXPECT_EQ(dialogs.Messages()[1].style, 0);
    EXPECT_EQ(dialogs.Messages()[1].title, QStringLiteral("设置默认打印机"));
    EXPECT_TRUE(saving.isNull());
    EXPECT_EQ(Open(), nullptr);

    EXPECT_EQ(Setting(QStringLiteral("成人")), QStringLiteral("四十"));
    EXPECT_EQ(Setting(QStringLiteral("儿童")), QStringLiteral("24"));
    EXPECT_EQ(Setting(QStringLiteral("等待的时间")), QStringLiteral("8点"));
    EXPECT_EQ(Setting(QStringLiteral("店名")), QStringLiteral("x'); DROP TABLE 设置;--"));
    // The empty password box keeps the stored password.
    EXPECT_EQ(Setting(QStringLiteral("服务器密码")), QStringLiteral("mail secret"));
    EXPECT_EQ(Setting(QStringLiteral("桌号颜色")), QStringLiteral("255"));
    // An untouched boolean goes back as it was, also when it is neither 真 nor 假.
    EXPECT_EQ(Setting(QStringLiteral("是否打印")), QString());
    EXPECT_EQ(Setting(QStringLiteral("库存报警是否提示")), QStringLiteral("是"));
    // The rest of the program sees the new values.
    EXPECT_EQ(currentSettings.mailSendTime, QStringLiteral("8点"));
    EXPECT_EQ(currentSettings.adultPrice, QStringLiteral("四十"));
}

TEST_F(SettingsShown, a_check_box_click_writes_its_mirror_and_the_save_reads_the_mirror)
{
    Check("选择框_自动打票")->click();
    // One click writes 真 into the mirror.
    EXPECT_EQ(Edit("打印编辑框")->text(), QStringLiteral("真"));
    Check("报警提示_选择框")->click();
    Check("报警提示_选择框")->click();
    // Two clicks end on 假, not on the stored 是.
    EXPECT_EQ(Edit("报警提示_编辑框")->text(), QStringLiteral("假"));
    Check("是否开启邮件提醒_选择框")->click();
    EXPECT_EQ(Edit("是否开启邮件发送_编辑框")->text(), QStringLiteral("假"));
    Check("报警附件_选择框")->click();
    Check("账单附件_选择框")->click();
    Check("托盘_框选择框")->click();
    // A check box changed by code alone does not count.
    Check("选择框_自动打票")->setChecked(false);
    Save();

    EXPECT_EQ(Setting(QStringLiteral("是否打印")), QStringLiteral("真"));
    EXPECT_EQ(Setting(QStringLiteral("库存报警是否提示")), QStringLiteral("假"));
    EXPECT_EQ(Setting(QStringLiteral("是否开启邮件发送")), QStringLiteral("假"));
    EXPECT_EQ(Setting(QStringLiteral("报警附件")), QStringLiteral("真"));
    EXPECT_EQ(Setting(QStringLiteral("账单附件")), QStringLiteral("假"));
    // Clicking a checked box stores 假, and clicking an unchecked one stores 真.
    EXPECT_EQ(Setting(QStringLiteral("托盘提示")), QStringLiteral("假"));
}

TEST_F(SettingsShown, the_mail_page_saves_the_same_way_and_a_typed_password_replaces_the_old)
{
    Edit("编辑框_服务器密码")->setText(QStringLiteral("new secret"));
    Edit("编辑框_邮件主题")->setText(QStringLiteral("日报"));
    Button("保存邮件_按钮")->click();
    // Delivers the deferred deletion of the window the save closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogs.MessageTexts(),
              QStringList({QStringLiteral("设置成功"), QStringLiteral("设置默认打印机失败")}));
    EXPECT_EQ(Setting(QStringLiteral("服务器密码")), QStringLiteral("new secret"));
    EXPECT_EQ(Setting(QStringLiteral("邮件主题")), QStringLiteral("日报"));
    // The typed password replaces the old one both in the table and in currentSettings.
    EXPECT_EQ(currentSettings.mailPassword, QStringLiteral("new secret"));
    EXPECT_EQ(Open(), nullptr);
}

// With mail sending on, an account or owner address that is no mail address is refused with a
// message naming the box; the window stays open on that box and nothing is stored. With mail
// off the same texts are stored as typed.
TEST_F(SettingsShown, a_mail_box_that_holds_no_mail_address_is_refused_while_mail_is_on)
{
    const struct
    {
        const char *box;
        const char *text;
        QString message;
    } cases[] = {
        {"编辑框_服务器帐号", "boss",
         QStringLiteral(
             "服务器帐号不是邮箱地址，设置没有保存。\r\n请填写完整的邮箱地址，例如 name@qq.com")},
        {"编辑框_老板邮箱", "o@x",
         QStringLiteral(
             "老板邮箱号不是邮箱地址，设置没有保存。\r\n请填写完整的邮箱地址，例如 name@qq.com")},
    };
    for (const auto &c : cases) {
        dialogs.ClearMessages();
        // Both boxes are reset to valid addresses each round so that only the case's box is wrong,
        // and the subject changes so that any save would show.
        Edit("编辑框_服务器帐号")->setText(QStringLiteral("boss@qq.com"));
        Edit("编辑框_老板邮箱")->setText(QStringLiteral("o@x.cn"));
        Edit("编辑框_邮件主题")->setText(QStringLiteral("不应保存"));
        Edit(c.box)->setText(QString::fromUtf8(c.text));
        // Another tab is shown first, to prove that the refusal moves to the mail page.
        Find<QTabWidget>("选择夹1")->setCurrentIndex(0);
        Button("保存邮件_按钮")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ASSERT_EQ(dialogs.MessageTexts(), QStringList{c.message}) << c.box;
        EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Warning);
        ASSERT_NE(Open(), nullptr) << "the window stays open";
        EXPECT_EQ(Find<QTabWidget>("选择夹1")->currentWidget()->objectName(),
                  QStringLiteral("发送信息页"));
        EXPECT_EQ(Open()->focusWidget(), Edit(c.box)) << c.box;
        // The subject keeps its stored text, so nothing was saved.
        EXPECT_EQ(Setting(QStringLiteral("邮件主题")), QStringLiteral("今日报表"));
    }

    // Mail switched off: the same text is stored as typed.
    Check("是否开启邮件提醒_选择框")->click();
    dialogs.ClearMessages();
    Save();
    EXPECT_EQ(dialogs.MessageTexts().value(0), QStringLiteral("设置成功"));
    EXPECT_EQ(Setting(QStringLiteral("老板邮箱")), QStringLiteral("o@x"));
    EXPECT_EQ(Setting(QStringLiteral("是否开启邮件发送")), QStringLiteral("假"));
}

TEST_F(SettingsShown, the_colour_is_stored_in_the_form_the_floor_reads)
{
    Picker()->SetColour(QColor(0x12, 0x34, 0x56));
    Save();
    // 0x12, 0x34, 0x56 is stored as 0x563412 = 5649426: red in the low byte, blue in the high one.
    EXPECT_EQ(Setting(QStringLiteral("桌号颜色")), QString::number(0x563412));
    EXPECT_EQ(TableTextColourFromText(Setting(QStringLiteral("桌号颜色"))),
              QColor(0x12, 0x34, 0x56));
    // The floor is redrawn in the new colour.
    EXPECT_EQ(TableItem(1)->foreground().color(), QColor(0x12, 0x34, 0x56));
}

TEST_F(SettingsWindowTest, a_colour_text_that_is_no_number_shows_and_stores_colour_0)
{
    SetSetting(QStringLiteral("桌号颜色"), QStringLiteral("红色"));
    ConnectSharedDatabase();
    LoadCurrentSettings();
    ASSERT_NE(OpenFromMenu(), nullptr);
    // 红色 reads as colour 0, which is black, and the save then stores 0.
    EXPECT_EQ(Picker()->Colour(), QColor(0, 0, 0));
    Save();
    EXPECT_EQ(Setting(QStringLiteral("桌号颜色")), QStringLiteral("0"));
}

TEST_F(SettingsWindowTest, a_failed_save_says_so_and_still_closes_and_reloads)
{
    ASSERT_NE(OpenFromMenu(), nullptr);
    // With the row's 编号 changed behind the window, the window's save fails.
    Exec(QStringLiteral("UPDATE 设置 SET 编号 = 9"));
    Exec(QStringLiteral("UPDATE 设置 SET 店名 = '后台改的'"));
    Edit("店名编辑框")->setText(QStringLiteral("窗口里的"));
    Save();
    EXPECT_EQ(dialogs.MessageTexts(),
              QStringList({QStringLiteral("设置失败"), QStringLiteral("设置默认打印机失败")}));
    // The window still closes, and currentSettings is reloaded from the table's value.
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(Setting(QStringLiteral("店名")), QStringLiteral("后台改的"));
    EXPECT_EQ(currentSettings.shopName, QStringLiteral("后台改的"));
}

TEST_F(SettingsWindowTest, closing_without_saving_stores_nothing_and_reloads_the_settings)
{
    ASSERT_NE(OpenFromMenu(), nullptr);
    Edit("店名编辑框")->setText(QStringLiteral("不保存"));
    SetSetting(QStringLiteral("设置限时"), QStringLiteral("0.01"));
    SetSetting(QStringLiteral("店名"), QStringLiteral("别处改的"));
    Open()->close();
    // This delivers the window's deletion; the close itself reloads currentSettings, picking up
    // both changes made meanwhile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    EXPECT_EQ(Setting(QStringLiteral("店名")), QStringLiteral("别处改的"));
    EXPECT_EQ(currentSettings.shopName, QStringLiteral("别处改的"));
    EXPECT_EQ(currentSettings.diningTimeLimitHours, QStringLiteral("0.01"));
}

TEST_F(SettingsWindowTest, the_save_button_underlines_b_and_alt_b_saves)
{
    ASSERT_NE(OpenFromMenu(), nullptr);
    EXPECT_EQ(Button("保存按钮")->text(), QStringLiteral("保存设置.(&B)"));
    // &B in the text underlines B and makes Alt+B the button's shortcut.
    EXPECT_EQ(Button("保存按钮")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_B));
    Edit("店名编辑框")->setText(QStringLiteral("快捷键存的"));
    // The window must be active for the key press to reach its shortcut.
    Open()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Open()));
    // Through the window, as a key press arrives, so that the shortcut map sees it.
    QTest::keyClick(Open()->windowHandle(), Qt::Key_B, Qt::AltModifier);
    // The button clicks a moment later, as it shows itself pressed first.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Open() == nullptr; }, 5000));
    // The saved name shows that the shortcut clicked the button.
    EXPECT_EQ(Setting(QStringLiteral("店名")), QStringLiteral("快捷键存的"));
}

TEST_F(SettingsWindowTest, esc_ends_the_window_so_the_next_opening_reads_afresh)
{
    QPointer<SettingsWindow> first = OpenFromMenu();
    ASSERT_FALSE(first.isNull());
    SetSetting(QStringLiteral("店名"), QStringLiteral("新店名"));
    // Esc ends and deletes the window and reloads currentSettings.
    QTest::keyClick(first.data(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(currentSettings.shopName, QStringLiteral("新店名"));
    ASSERT_NE(OpenFromMenu(), nullptr);
    // The new window reads the changed name, not the old one.
    EXPECT_EQ(Edit("店名编辑框")->text(), QStringLiteral("新店名"));
}

TEST_F(SettingsWindowTest, opens_from_the_menu_not_modal_and_from_the_tool_bar_modal)
{
    ASSERT_NE(OpenFromMenu(), nullptr);
    EXPECT_TRUE(Open()->isVisible());
    EXPECT_FALSE(Open()->isModal());
    // The same window comes to the front.
    SettingsWindow *first = Open();
    window->FormForTests()->设置管理菜单项->trigger();
    // Triggering the menu item again brings the open window forward instead of making a second
    // one.
    EXPECT_EQ(Open(), first);
    Open()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    bool ran = false;
    // The tool bar opens the window modal, so the queued handler runs inside it, checks the title
    // and closes it.
    dialogs.QueueModal([&ran](QDialog *dialog) {
        ran = dialog->windowTitle() == QStringLiteral("设置窗口");
        dialog->close();
        return int(QDialog::Rejected);
    });
    window->FormForTests()->设置工具按钮->trigger();
    EXPECT_TRUE(ran);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Open(), nullptr);
}

TEST_F(SettingsWindowTest, is_not_offered_without_the_settings_right)
{
    // Permission slots are numbered from 1, so PermSettings sits at its value minus one, and the
    // text 0 withdraws the right.
    currentUser.permissions[int(PermissionItem::PermSettings) - 1] = QStringLiteral("0");
    window->ApplyPermissions();
    EXPECT_FALSE(window->FormForTests()->设置管理菜单项->isEnabled());
    EXPECT_FALSE(window->FormForTests()->设置工具按钮->isEnabled());
}

} // namespace

namespace {

TEST_F(SettingsWindowTest, saving_refreshes_the_floor_twice_and_closing_once)
{
    int refreshes = 0;
    // The callback counts the floor refreshes the window asks for; the window has no parent here.
    SettingsWindow *settings = LoadSettingsWindow(nullptr, [&refreshes] { ++refreshes; });
    settings->show();
    Save();
    // A save refreshes twice.
    EXPECT_EQ(refreshes, 2);

    refreshes = 0;
    settings = LoadSettingsWindow(nullptr, [&refreshes] { ++refreshes; });
    settings->show();
    settings->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing without saving refreshes once.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Open(), nullptr);
}

} // namespace
