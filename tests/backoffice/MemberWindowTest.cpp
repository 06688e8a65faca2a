/*
 * Drives the member window through its widgets, found by object name, against a fixture database
 * holding members 8001 and 8002, and checks what it lists, loads, writes and reports. Each helper
 * looks the window up again through Open() instead of keeping a pointer, because cancelling a
 * member and exiting delete the window. Messages go to the scripted dialogs: a test queues answers
 * to questions, or queues a handler that receives a window shown modally. Database checks read
 * rows back with Values, which joins several rows with a pipe, and change them with Exec.
 */
#include "BackOfficeFixture.h"

#include "backoffice/MemberWindow.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTreeView>

namespace {

// Members 8001 张三 and 8002 李四; the window open on them.
class MemberWindowTest : public BackOfficeTest
{
protected:
    // The 100 and 40 reappear as the 积分 and 已兑积分 cells of the first row; zhangId keeps the new
    // row's id, which the list stores under Qt::UserRole of column 0.
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        zhangId = AddMember(QStringLiteral("8001"), QStringLiteral("张三"), 100, 40);
        AddMember(QStringLiteral("8002"), QStringLiteral("李四"));
        // The window is shown only after both rows exist, so its count label and first listing
        // include them.
        ShowMemberWindow(owner.get());
    }

    // Looked up on every call, because a test may have made the window close or be replaced.
    static MemberWindow *Open() { return FindOpenWindow<MemberWindow>(); }
    static QLineEdit *Box(const char *name) { return Unit<QLineEdit>(Open(), name); }
    static QLineEdit *CardBox() { return Box("编辑框_卡号"); }
    static QTreeView *List() { return Unit<QTreeView>(Open(), "超级列表框1"); }
    static QAbstractItemModel *Rows() { return List()->model(); }
    static QString Cell(int row, int column)
    {
        return Rows()->index(row, column).data().toString();
    }
    static QComboBox *Gender() { return Unit<QComboBox>(Open(), "组合框_性别"); }
    static QDateEdit *Birthday() { return Unit<QDateEdit>(Open(), "日期框_生日"); }

    // Returns the display text of one column for every row, in list order.
    static QStringList Column(int column)
    {
        QStringList texts;
        // Every row, also those the view has not asked for yet.
        while (Rows()->canFetchMore({}))
            Rows()->fetchMore({});
        for (int row = 0; row < Rows()->rowCount(); ++row)
            texts << Cell(row, column);
        return texts;
    }

    // Sets the card text, then presses Return on the box so the window runs its Enter handling on
    // that card.
    static void TypeCardAndEnter(const QString &card)
    {
        CardBox()->setText(card);
        QTest::keyClick(CardBox(), Qt::Key_Return);
    }

    static void LeaveCardBox()
    {
        // A focus-out event sent straight to the box, so its handling runs without another widget
        // taking focus or the window being active.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(CardBox(), &out);
    }

    // The four counters and the registration date in the order of list columns 10 to 14, so they
    // compare directly with a row's cells.
    static QStringList Counters()
    {
        return {Box("编辑框_消费次数")->text(), Box("编辑框_消费金额")->text(),
                Box("编辑框_消费积分")->text(), Box("编辑框_已兑积分")->text(),
                Box("编辑框_注册时间")->text()};
    }

    // Id returned by AddMember for 8001, compared with the id the list keeps per row.
    qint64 zhangId = 0;
};

TEST_F(MemberWindowTest, lists_every_member_with_the_count)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Open()->windowTitle(), QStringLiteral("会员窗口"));
    // Opens at a fixed position and not modal, unlike the reload after a cancellation.
    EXPECT_EQ(Open()->pos(), QPoint(50, 50));
    EXPECT_FALSE(Open()->isModal());
    EXPECT_EQ(Unit<QLabel>(Open(), "标签14")->text(), QStringLiteral("会员总数：2"));
    ASSERT_EQ(Rows()->columnCount(), 15);
    QStringList titles;
    for (int column = 0; column < 15; ++column)
        titles << Rows()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(titles,
              QStringList({"序号", "卡号", "姓名", "性别", "地址", "单位", "电话", "手机", "生日",
                           "身份证号", "消费次数", "消费金额", "积分", "已兑积分", "注册时间"}));
    // Column 0 numbers the rows from 1 in list order; the row's id is kept under Qt::UserRole
    // instead.
    EXPECT_EQ(Column(0), QStringList({"1", "2"}));
    EXPECT_EQ(Column(2), QStringList({"张三", "李四"}));
    QStringList cells;
    for (int column = 1; column < 15; ++column)
        cells << Cell(0, column);
    EXPECT_EQ(cells,
              QStringList({"8001", "张三", "女", "北京路1号", "百货公司", "0551-1234567",
                           "13800000000", "1985年06月07日", "110101198506070021", "4", "250.5",
                           "100", "40", "2023年01月02日"}));
    EXPECT_EQ(Rows()->index(0, 0).data(Qt::UserRole).toLongLong(), zhangId);
    // Before any row is chosen the registration box shows the fixture clock's date and the gender
    // box 男 although 张三 is 女, so no member is loaded on opening.
    EXPECT_EQ(Box("编辑框_注册时间")->text(), QStringLiteral("2024年03月05日"));
    EXPECT_EQ(Gender()->currentText(), QStringLiteral("男"));
    // Opening it again brings the same window forward.
    MemberWindow *shown = Open();
    ShowMemberWindow(owner.get());
    EXPECT_EQ(Open(), shown);
}

TEST_F(MemberWindowTest, selecting_a_row_shows_the_member)
{
    // Making a row current is enough to load its member; no click or Enter is needed.
    List()->setCurrentIndex(Rows()->index(0, 0));
    EXPECT_EQ(CardBox()->text(), QStringLiteral("8001"));
    EXPECT_EQ(Open()->ShownCardNumber(), QStringLiteral("8001"));
    EXPECT_EQ(Box("编辑框_姓名")->text(), QStringLiteral("张三"));
    EXPECT_EQ(Gender()->currentText(), QStringLiteral("女"));
    EXPECT_EQ(Birthday()->date(), QDate(1985, 6, 7));
    EXPECT_EQ(Counters(), QStringList({"4", "250.5", "100", "40", "2023年01月02日"}));
}

TEST_F(MemberWindowTest, enter_on_a_known_card_shows_the_member_and_on_a_new_card_prepares_it)
{
    TypeCardAndEnter(QStringLiteral("8002"));
    EXPECT_EQ(Box("编辑框_姓名")->text(), QStringLiteral("李四"));
    Gender()->setCurrentText(QStringLiteral("男"));
    Birthday()->setDate(QDate(1999, 9, 9));

    // Moving the fixture clock on by a day shows that a new card's registration date is taken when
    // the card is entered: 2024年03月05日 on opening, 2024年03月06日 here.
    now = now.addDays(1);
    TypeCardAndEnter(QStringLiteral("9001"));
    EXPECT_EQ(CardBox()->text(), QStringLiteral("9001"));
    for (const char *name : {"编辑框_姓名", "编辑框_地址", "编辑框_工作单位", "编辑框_电话",
                             "编辑框_手机", "编辑框_身份证号"})
        EXPECT_TRUE(Box(name)->text().isEmpty()) << name;
    EXPECT_EQ(Counters(), QStringList({"0", "0", "0", "0", "2024年03月06日"}));
    // The previous member's gender and birthday stay for the new card.
    EXPECT_EQ(Gender()->currentText(), QStringLiteral("男"));
    EXPECT_EQ(Birthday()->date(), QDate(1999, 9, 9));
    // The new card is only prepared, not stored, so the shown member stays 8002 and no message
    // appears.
    EXPECT_EQ(Open()->ShownCardNumber(), QStringLiteral("8002"));
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

TEST_F(MemberWindowTest, leaving_the_card_box_shows_a_single_match_only)
{
    // A card matching one member loads it on leaving the box; an unmatched card leaves the loaded
    // fields as they were.
    CardBox()->setText(QStringLiteral("8001"));
    LeaveCardBox();
    EXPECT_EQ(Box("编辑框_姓名")->text(), QStringLiteral("张三"));
    CardBox()->setText(QStringLiteral("9999"));
    LeaveCardBox();
    EXPECT_EQ(Box("编辑框_姓名")->text(), QStringLiteral("张三"));
}

TEST_F(MemberWindowTest, a_click_in_the_card_box_selects_its_text)
{
    CardBox()->setText(QStringLiteral("8001"));
    QTest::mouseClick(CardBox(), Qt::LeftButton);
    EXPECT_EQ(CardBox()->selectedText(), QStringLiteral("8001"));
}

TEST_F(MemberWindowTest, issues_a_card_once)
{
    // Entering the unknown card first prepares empty fields and zero counters for it.
    TypeCardAndEnter(QStringLiteral("9001"));
    Box("编辑框_姓名")->setText(QStringLiteral("王五"));
    Box("编辑框_手机")->setText(QStringLiteral("13900000000"));
    Gender()->setCurrentText(QStringLiteral("女"));
    Birthday()->setDate(QDate(2001, 2, 3));
    Click(Open(), "按钮1");
    EXPECT_EQ(dialogs.MessageTexts(), QStringList({"添加会员成功！"}));
    // The joined columns show how the row is stored: the birthday as a date with a midnight time,
    // the redeemed points as 0.0 and the registration time from the fixture clock to the second.
    EXPECT_EQ(
        Values(QStringLiteral("SELECT 姓名 || ',' || 性别 || ',' || 手机 || ',' || 生日 || ',' "
                              "|| 消费次数 || ',' || 已兑积分 || ',' || 注册时间 FROM 会员 "
                              "WHERE 卡号 = '9001'")),
        QStringLiteral("王五,女,13900000000,2001-02-03 00:00:00,0,0.0,2024-03-05 18:30:05"));
    // The new card is appended to the list, while the count label is not refreshed.
    EXPECT_EQ(Column(1), QStringList({"8001", "8002", "9001"}));
    // The count stays the one of the window's creation.
    EXPECT_EQ(Unit<QLabel>(Open(), "标签14")->text(), QStringLiteral("会员总数：2"));

    // Clicking again with the same card finds it already stored and refuses it; with the box empty
    // it asks for a card; neither adds a row, so three remain.
    dialogs.ClearMessages();
    Click(Open(), "按钮1");
    EXPECT_EQ(dialogs.MessageTexts(), QStringList({"该卡已开卡，请重新输入卡号！"}));
    CardBox()->clear();
    Click(Open(), "按钮1");
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("请扫描或输入卡号后开卡！"));
    EXPECT_EQ(Values(QStringLiteral("SELECT COUNT(*) FROM 会员")), QStringLiteral("3"));
}

TEST_F(MemberWindowTest, modifies_the_shown_member_and_lists_it_alone)
{
    // Saving rewrites only the shown member's row, and the list is then narrowed to that member,
    // numbered 1.
    TypeCardAndEnter(QStringLiteral("8001"));
    Box("编辑框_地址")->setText(QStringLiteral("长江路9号"));
    Click(Open(), "按钮2");
    EXPECT_EQ(dialogs.MessageTexts(), QStringList({"修改会员信息成功！"}));
    EXPECT_EQ(Values(QStringLiteral("SELECT 地址 FROM 会员 ORDER BY id")),
              QStringLiteral("长江路9号|北京路1号"));
    EXPECT_EQ(Column(0), QStringList({"1"}));
    EXPECT_EQ(Column(1), QStringList({"8001"}));
}

TEST_F(MemberWindowTest, refuses_to_modify_when_the_card_box_was_changed)
{
    // With no member loaded the button only reports that one must be chosen first.
    Click(Open(), "按钮2");
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("请先选择或者扫描要修改的会员卡信息！"));

    // Nothing shown yet: any typed card is refused and the box emptied.
    CardBox()->setText(QStringLiteral("8001"));
    Click(Open(), "按钮2");
    EXPECT_EQ(dialogs.LastMessage(),
              QStringLiteral("请不要卡号，如果非要修改卡号，请用换卡操作！"));
    EXPECT_TRUE(CardBox()->text().isEmpty());

    // Once 8001 is shown, a different card in the box is refused, 8001 is put back and nothing is
    // written, not even the edited name.
    TypeCardAndEnter(QStringLiteral("8001"));
    Box("编辑框_姓名")->setText(QStringLiteral("改名"));
    CardBox()->setText(QStringLiteral("8002"));
    Click(Open(), "按钮2");
    EXPECT_EQ(dialogs.LastMessage(),
              QStringLiteral("请不要卡号，如果非要修改卡号，请用换卡操作！"));
    EXPECT_EQ(CardBox()->text(), QStringLiteral("8001"));
    EXPECT_EQ(Values(QStringLiteral("SELECT 姓名 FROM 会员 ORDER BY id")),
              QStringLiteral("张三|李四"));

    // The member was deleted meanwhile.
    Exec(QStringLiteral("DELETE FROM 会员 WHERE 卡号 = '8001'"));
    Click(Open(), "按钮2");
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("修改会员信息失败！"));
}

TEST_F(MemberWindowTest, cancelling_asks_then_deletes_and_reopens_modal)
{
    // Without a loaded member the cancel button only asks for one.
    Click(Open(), "按钮3");
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("请先选择或者扫描要删除的会员卡信息！"));

    TypeCardAndEnter(QStringLiteral("8001"));
    dialogs.ClearMessages();
    // No answers the warning; its text, style and title are checked as given, and both rows
    // remain.
    dialogs.QueueAnswer(MessageAnswer::No);
    Click(Open(), "按钮3");
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(
        dialogs.Messages()[0].text,
        QStringLiteral("你确实要注销该会员吗？注销后将无法恢复其信息！\r\n\r\n请谨慎操作！！"));
    EXPECT_EQ(dialogs.Messages()[0].style, 52);
    EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("注意："));
    EXPECT_EQ(Values(QStringLiteral("SELECT COUNT(*) FROM 会员")), QStringLiteral("2"));

    // QPointer lets the test see the old window disappear once deferred deletes run.
    QPointer<MemberWindow> before = Open();
    QString reloadedCount;
    QStringList reloadedCards;
    bool reloadedIsNew = false;
    dialogs.QueueAnswer(MessageAnswer::Yes);
    // Receives the window shown modally after the deletion, records whether it is a new member
    // window and what its count label and card column show, then returns Rejected as the result of
    // that modal run.
    dialogs.QueueModal([&](QDialog *dialog) {
        reloadedIsNew = dialog != before.data() && qobject_cast<MemberWindow *>(dialog);
        reloadedCount = Unit<QLabel>(dialog, "标签14")->text();
        reloadedCards = Column(1);
        return int(QDialog::Rejected);
    });
    Click(before, "按钮3");
    EXPECT_TRUE(reloadedIsNew);
    EXPECT_EQ(reloadedCount, QStringLiteral("会员总数：1"));
    EXPECT_EQ(reloadedCards, QStringList({"8002"}));
    EXPECT_EQ(Values(QStringLiteral("SELECT 卡号 FROM 会员")), QStringLiteral("8002"));
    // The old window is only scheduled for deletion, so posted deferred deletes must run before it
    // is gone; once the modal reload has returned, no member window remains open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(Open(), nullptr);
}

TEST_F(MemberWindowTest, search_lists_the_hits_or_tells_none_was_found)
{
    // A search by card lists only the hits and empties the card box.
    QLineEdit *search = Box("编辑框1");
    search->setText(QStringLiteral("8002"));
    Click(Open(), "会员查询_按钮");
    EXPECT_EQ(Column(1), QStringList({"8002"}));
    EXPECT_TRUE(CardBox()->text().isEmpty());

    // A search without a hit reports it, empties the search box and leaves the previous hits
    // listed.
    search->setText(QStringLiteral("7777"));
    Click(Open(), "会员查询_按钮");
    EXPECT_EQ(dialogs.MessageTexts(), QStringList({"没有找到该会员信息，请重新扫描会员卡！"}));
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(Column(1), QStringList({"8002"}));
}

TEST_F(MemberWindowTest, exit_closes_the_general_connection_until_the_next_window_opens)
{
    QPointer<MemberWindow> window = Open();
    // The exit button closes the window and the shared 数据库连接1 at once, while the window object
    // goes only with the deferred deletes.
    Click(window, "按钮4");
    EXPECT_EQ(Open(), nullptr);
    EXPECT_FALSE(sharedDatabase.数据库连接1.IsOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    // Showing a new window opens the connection again and lists from the database afresh.
    ShowMemberWindow(owner.get());
    EXPECT_TRUE(sharedDatabase.数据库连接1.IsOpen());
    EXPECT_EQ(Column(1), QStringList({"8001", "8002"}));
}

} // namespace
