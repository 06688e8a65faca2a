/*
 * Runs the member window against a generated year-of-trade database scaled to a tenth, with 5 000
 * members, to check that its list reads rows only as they are scrolled into view, keeps order and
 * ids, and still finds members by card after the card change window has closed the shared general
 * connection. SetUp builds and connects the database, fixes the clock and shows the window under
 * an owner widget. TearDown destroys the owner, runs deferred deletes, resets the clock and then
 * closes every connection on the file. Members are compared as "card name mobile" between list,
 * detail boxes and stored row.
 */
#include "support/DatabaseRows.h"
#include "support/QtPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRunFolder.h"
#include "support/YearOfTradeFile.h"

#include "backoffice/CardChangeWindow.h"
#include "backoffice/MemberWindow.h"
#include "data/Configuration.h"
#include "data/SharedDatabase.h"
#include "office/MembersListModel.h"
#include "platform/Clock.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The member window on the members of a busy restaurant (5 000 of them, a tenth of a year's).
class MemberWindowYearTest : public ::testing::Test, public DatabaseRows
{
protected:
    // The member count the scaled database must hold; SetUp fails the test otherwise.
    static constexpr int memberCount = 5000;

    void SetUp() override
    {
        path = CreateYearOfTradeDatabase(YearOfTradeSize::Scaled(0.1));
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(db.Connect(path, configuration.databasePassword));
        ASSERT_EQ(Count(QStringLiteral("会员")), memberCount);
        // A fixed clock, so anything the window dates does not depend on the day the test runs.
        SetClockForTests([] { return QDateTime(QDate(2025, 12, 31), QTime(20, 0)); });
        owner = std::make_unique<QWidget>();
        ShowMemberWindow(owner.get());
        window = FindOpenWindow<MemberWindow>();
        ASSERT_NE(window, nullptr);
        list = window->findChild<QTreeView *>(QStringLiteral("超级列表框1"));
        ASSERT_NE(list, nullptr);
        // Lets the view request its first rows before a test counts them.
        QApplication::processEvents();
    }

    void TearDown() override
    {
        owner.reset();
        // Deferred deletes run before the clock is reset and the connections closed, so the
        // windows are gone first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetClockForTests({});
        CloseEveryConnection(path);
    }

    QAbstractItemModel *Rows() const { return list->model(); }
    QString Cell(int row, int column) const { return Rows()->index(row, column).data().toString(); }
    QLineEdit *Box(const char *name) const
    {
        return window->findChild<QLineEdit *>(QString::fromUtf8(name));
    }

    // "卡号 姓名 手机" of the member with the card, as stored.
    QString Stored(const QString &card)
    {
        // Joins the stored columns in SQL into the same "card name mobile" shape that Shown builds
        // from list columns 1, 2 and 7.
        return Value(QStringLiteral("SELECT 卡号 || ' ' || 姓名 || ' ' || 手机 FROM 会员 "
                                    "WHERE 卡号 = ?"),
                     {card});
    }
    QString Shown(int row) const
    {
        return Cell(row, 1) + QLatin1Char(' ') + Cell(row, 2) + QLatin1Char(' ') + Cell(row, 7);
    }

    TempRunFolder run;
    ScriptedDialogs dialogs;
    QString path;
    std::unique_ptr<QWidget> owner;
    MemberWindow *window = nullptr;
    QTreeView *list = nullptr;
};

TEST_F(MemberWindowYearTest, lists_every_member_in_order_reading_rows_as_they_are_shown)
{
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("标签14"))->text(),
              QStringLiteral("会员总数：5000"));
    const int shownFirst = Rows()->rowCount();
    EXPECT_GT(shownFirst, 0);
    // Fewer than 1000 rows right after opening shows that only a first part of the 5 000 was read.
    EXPECT_LT(shownFirst, 1000) << "only the first rows are read when the window opens";
    EXPECT_EQ(Cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(Shown(0), Stored(YearOfTradeCard(1)));

    // Scrolling down reads on.
    list->scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(Rows()->rowCount(), shownFirst);

    // Fetching to the end must reach exactly memberCount rows.
    while (Rows()->canFetchMore({}))
        Rows()->fetchMore({});
    ASSERT_EQ(Rows()->rowCount(), memberCount);
    // Row r is numbered r + 1, shows the member with card YearOfTradeCard(r + 1) and carries id r
    // + 1; row 4321 chosen below is therefore card 4322.
    for (int row : {0, 199, 200, 2345, memberCount - 1}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(row, 0), QString::number(row + 1));
        EXPECT_EQ(Shown(row), Stored(YearOfTradeCard(row + 1)));
        EXPECT_EQ(Rows()->index(row, 0).data(Qt::UserRole).toLongLong(), row + 1);
    }

    // Choosing a row far down shows that member.
    list->setCurrentIndex(Rows()->index(4321, 3));
    EXPECT_EQ(Box("编辑框_卡号")->text(), YearOfTradeCard(4322));
    EXPECT_EQ(window->ShownCardNumber(), YearOfTradeCard(4322));
}

TEST_F(MemberWindowYearTest, finds_members_by_card_in_the_search_and_the_card_box)
{
    // A search by one card gives exactly one row, numbered 1, with nothing more to fetch.
    const QString card = YearOfTradeCard(3777);
    Box("编辑框1")->setText(card);
    window->findChild<QPushButton *>(QStringLiteral("会员查询_按钮"))->click();
    ASSERT_EQ(Rows()->rowCount(), 1);
    EXPECT_FALSE(Rows()->canFetchMore({}));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(Shown(0), Stored(card));

    const QString other = YearOfTradeCard(4999);
    // Enter in the card box loads another member into the detail boxes but leaves the search's
    // list alone.
    Box("编辑框_卡号")->setText(other);
    QTest::keyClick(Box("编辑框_卡号"), Qt::Key_Return);
    EXPECT_EQ(Box("编辑框_卡号")->text() + QLatin1Char(' ') + Box("编辑框_姓名")->text()
                  + QLatin1Char(' ') + Box("编辑框_手机")->text(),
              Stored(other));
    EXPECT_EQ(Rows()->rowCount(), 1) << "the list keeps the search's hit";

    // A card nobody has is not found, and the list keeps its rows.
    Box("编辑框1")->setText(YearOfTradeCard(memberCount + 1));
    window->findChild<QPushButton *>(QStringLiteral("会员查询_按钮"))->click();
    EXPECT_EQ(dialogs.MessageTexts(), QStringList({"没有找到该会员信息，请重新扫描会员卡！"}));
    EXPECT_EQ(Rows()->rowCount(), 1);
    EXPECT_EQ(Shown(0), Stored(card));
}

// The card change closes the general connection on both of its buttons while this window stays
// open: the list still reads on to its last row and the look-ups still find their members.
TEST_F(MemberWindowYearTest, reads_and_finds_on_after_a_card_change_closed_the_connection)
{
    // Clicks 按钮3 of the card change window and rejects it, so no card changes, but the general
    // connection ends up closed.
    dialogs.QueueModal([](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("按钮3"))->click();
        return int(QDialog::Rejected);
    });
    RunCardChangeWindow(owner.get());
    EXPECT_FALSE(sharedDatabase.数据库连接1.IsOpen());

    // Scrolled down page after page, as far as the last row.
    for (int page = 0; page <= memberCount / MemberListModel::pageSize; ++page) {
        list->scrollToBottom();
        QApplication::processEvents();
    }
    ASSERT_EQ(Rows()->rowCount(), memberCount);
    EXPECT_FALSE(Rows()->canFetchMore({}));
    EXPECT_EQ(Shown(memberCount - 1), Stored(YearOfTradeCard(memberCount)));
    // Choosing the last row still loads its member while the connection stays closed.
    list->setCurrentIndex(Rows()->index(memberCount - 1, 1));
    const auto details = [this]() -> QString {
        return Box("编辑框_卡号")->text() + QLatin1Char(' ') + Box("编辑框_姓名")->text()
            + QLatin1Char(' ') + Box("编辑框_手机")->text();
    };
    EXPECT_EQ(details(), Stored(YearOfTradeCard(memberCount)));

    const QString nearTheEnd = YearOfTradeCard(memberCount - 2);
    // The search also finds its member after the change and shows no message.
    Box("编辑框1")->setText(nearTheEnd);
    window->findChild<QPushButton *>(QStringLiteral("会员查询_按钮"))->click();
    ASSERT_EQ(Rows()->rowCount(), 1);
    EXPECT_EQ(Shown(0), Stored(nearTheEnd));
    EXPECT_TRUE(dialogs.Messages().isEmpty());

    // A change closes it too; the member is found by the new number at once.
    const QString newCard = QStringLiteral("NEW-0001");
    // This time the handler types the old card into 编辑框1 and the new one into 编辑框2 and clicks 按钮2,
    // which reports success and again leaves the connection closed.
    dialogs.QueueModal([&](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("编辑框1"))->setText(nearTheEnd);
        dialog->findChild<QLineEdit *>(QStringLiteral("编辑框2"))->setText(newCard);
        dialog->findChild<QPushButton *>(QStringLiteral("按钮2"))->click();
        return int(QDialog::Rejected);
    });
    RunCardChangeWindow(owner.get());
    EXPECT_EQ(dialogs.MessageTexts(), QStringList({"换卡成功！请用新卡消费！"}));
    EXPECT_FALSE(sharedDatabase.数据库连接1.IsOpen());
    // The member is found by the new card at once, without reopening the member window.
    Box("编辑框_卡号")->setText(newCard);
    QTest::keyClick(Box("编辑框_卡号"), Qt::Key_Return);
    EXPECT_EQ(details(), Stored(newCard));
    EXPECT_FALSE(Box("编辑框_姓名")->text().isEmpty());
}

} // namespace
