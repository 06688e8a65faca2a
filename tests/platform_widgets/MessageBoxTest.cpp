/*
 * Tests the message and dialog calls in two ways: against real QMessageBox windows, and against a
 * ScriptedDialogs responder that answers without showing anything. For a real box, a zero-delay
 * timer is queued before the blocking call, so it fires inside the box's modal loop, records what
 * the box shows and clicks a button. The style numbers add an icon code to a button code, as the
 * first table shows. One test also checks what the window searches return when no X11 session is
 * present.
 */
#include "platform/MessageBox.h"
#include "platform/Translations.h"
#include "platform/WindowUtils.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Waits for the real message box and presses one of its buttons, recording what it showed.
struct Shown
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    // The width is read while the box is open; the title-width test compares it with the title's
    // length.
    int width = 0;
};

// Must be called just before the blocking ShowMessage, since the timer fires in the box's modal
// loop. QTRY_VERIFY waits for a modal QMessageBox and, if none appears, returns from the lambda
// without pressing anything.
void PressWhenShown(QMessageBox::StandardButton press, Shown &shown)
{
    QTimer::singleShot(0, [press, &shown] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        shown.width = box->width();
        // Buttons are recorded in the box's own order; the tests sort them before comparing.
        for (QAbstractButton *button : box->buttons())
            shown.buttons << box->standardButton(button);
        box->button(press)->click();
    });
}

} // namespace

TEST(MessageBox, styles_give_their_icon_and_buttons_and_the_button_pressed_gives_its_answer)
{
    using B = QMessageBox;
    // Each style is an icon code plus a button code, for example 48 + 4 gives a warning with Yes
    // and No, and 0 gives no icon with only Ok. answer is the value ShowMessage must return for
    // the button pressed.
    const struct
    {
        int style;
        QMessageBox::Icon icon;
        QList<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton press;
        int answer;
    } cases[] = {
        {0, B::NoIcon, {B::Ok}, B::Ok, MessageAnswer::Ok},
        {16, B::Critical, {B::Ok}, B::Ok, MessageAnswer::Ok},
        {32 + 1, B::Question, {B::Ok, B::Cancel}, B::Cancel, MessageAnswer::Cancel},
        {48 + 4, B::Warning, {B::Yes, B::No}, B::Yes, MessageAnswer::Yes},
        {64 + 4, B::Information, {B::Yes, B::No}, B::No, MessageAnswer::No},
    };
    for (const auto &c : cases) {
        Shown shown;
        PressWhenShown(c.press, shown);
        EXPECT_EQ(ShowMessage(QStringLiteral("数据库连接失败"), c.style, QStringLiteral("错误")),
                  c.answer)
            << c.style;
        EXPECT_EQ(shown.icon, c.icon) << c.style;
        // Both lists are sorted because the order of buttons in the box may differ from the order
        // in the table.
        std::sort(shown.buttons.begin(), shown.buttons.end());
        QList<QMessageBox::StandardButton> expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown.buttons, expected) << c.style;
        EXPECT_EQ(shown.title, QStringLiteral("错误"));
        EXPECT_EQ(shown.text, QStringLiteral("数据库连接失败"));
    }
}

TEST(MessageBox, buttons_read_in_chinese_and_a_box_without_title_is_titled_as_a_hint)
{
    ASSERT_TRUE(InstallChineseTranslations()) << "Debian package qt6-translations-l10n";
    const struct
    {
        int style;
        QStringList texts;
    } cases[] = {
        {MessageStyle::Question + MessageStyle::OkCancel,
         {QStringLiteral("确定"), QStringLiteral("取消")}},
        {MessageStyle::Question + MessageStyle::YesNo,
         {QStringLiteral("是"), QStringLiteral("否")}},
        {MessageStyle::Error, {QStringLiteral("确定")}},
    };
    // No title is passed in any case, so each box must get the default title 提示.
    for (const auto &c : cases) {
        QStringList texts;
        QString title;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            title = box->windowTitle();
            for (QAbstractButton *button : box->buttons())
                texts << button->text().remove(u'&');
            // Presses whichever button comes first; the answer is not checked here.
            box->buttons().constFirst()->click();
        });
        ShowMessage(QStringLiteral("确定退出？"), c.style);
        std::sort(texts.begin(), texts.end());
        QStringList expected = c.texts;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(texts, expected) << c.style;
        EXPECT_EQ(title, QStringLiteral("提示"));
    }
}

TEST(MessageBox, a_scripted_responder_answers_messages_file_dialogs_and_modal_windows)
{
    // Queued answers are used in order: the first message gets No, the file dialog gets the queued
    // name, and RunModal returns what the queued callback returns, here 7. The second message has
    // no answer left and is expected to get Ok. Messages() records each call as it was made.
    ScriptedDialogs dialogs;
    dialogs.QueueAnswer(MessageAnswer::No);
    dialogs.QueueFileName(QStringLiteral("/tmp/备份.bak"));
    dialogs.QueueModal([](QDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("忘记密码"));
        return 7;
    });

    EXPECT_EQ(ShowMessage(QStringLiteral("确定退出？"), 32 + 4), MessageAnswer::No);
    EXPECT_EQ(ShowMessage(QStringLiteral("第二条")), MessageAnswer::Ok);
    EXPECT_EQ(AskOpenFileName(nullptr, QStringLiteral("打开"), QStringLiteral("*.bak")),
              QStringLiteral("/tmp/备份.bak"));
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("忘记密码"));
    EXPECT_EQ(RunModal(&dialog), 7);

    ASSERT_EQ(dialogs.Messages().size(), 2);
    // 32 + 4 from the first call, recorded unchanged.
    EXPECT_EQ(dialogs.Messages()[0].style, 36);
    EXPECT_EQ(dialogs.Messages()[0].title, QString()); // the caller gave none
    // LeftoverAnswers is 0 only if every queued answer was used.
    EXPECT_EQ(dialogs.LeftoverAnswers(), 0);
}

TEST(MessageBox, owned_message_boxes_are_titled_as_a_friendly_reminder_by_default)
{
    ScriptedDialogs dialogs;
    // With no title given, an owned box gets 友情提醒; a title that is given is kept as it is.
    EXPECT_EQ(ShowOwnedMessageBox(QStringLiteral("对不起,该进程已打开!"), 16), MessageAnswer::Ok);
    ShowOwnedMessageBox(QStringLiteral("x"), 0, QStringLiteral("标题"));
    ASSERT_EQ(dialogs.Messages().size(), 2);
    EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("友情提醒"));
    EXPECT_EQ(dialogs.Messages()[0].style, 16);
    EXPECT_EQ(dialogs.Messages()[1].title, QStringLiteral("标题"));
}

TEST(WindowSearch, without_an_x11_session_searches_find_nothing)
{
    // The list starts with three entries, so the check that it ends up empty shows that
    // EnumerateTopWindows clears it rather than only appending.
    QVector<TopWindowInfo> list(3);
    EXPECT_EQ(EnumerateTopWindows(list), 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(FindWindowOfProcess(quint32(QCoreApplication::applicationPid())), 0u);
    EXPECT_EQ(FindWindowByModuleName(QStringLiteral("no-such-program")), 0u);
    EXPECT_FALSE(IsCapsLockOn());
    // The module name comes from the process itself, X11 or not.
    EXPECT_EQ(GetProcessModuleName(quint32(QCoreApplication::applicationPid())),
              QStringLiteral("tests_platform_widgets"));
    // Process id 0 gives an empty name.
    EXPECT_EQ(GetProcessModuleName(0), QString());
}

TEST(MessageBox, a_short_message_is_wide_enough_for_its_title)
{
    // The text is short but the title is long, so the box's width must come from the title.
    const QString title = QStringLiteral("自助餐厅管理系统的友情提醒");
    Shown shown;
    PressWhenShown(QMessageBox::Ok, shown);
    ShowMessage(QStringLiteral("成功"), 0, title);

    // Takes the font that the application uses for that widget class, in bold, to measure the
    // title the way a title bar draws it.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    // Room for the title and for the title bar's icon and buttons beside it.
    EXPECT_GE(shown.width, QFontMetrics(titleFont).horizontalAdvance(title) + 120);
}
