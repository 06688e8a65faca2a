/*
 * Exercises the member functions against a fresh database per test: issuing a card, finding
 * members by card, rewriting personal details, deleting, and moving a card number. Each test seeds
 * rows with the fixture's AddMember, calls one function, then reads the 会员 table back through
 * Values, so the checks see the stored text rather than the function's own view of it. Each
 * refusal is followed by a read showing that nothing was written.
 */
#include "OfficeDatabaseFixture.h"

#include "office/Members.h"

namespace {

class Members : public OfficeDatabase
{
protected:
    // Fills every personal field with fixed values so that tests vary only the name; the birthday
    // 1990-02-03 reads back from the table as "1990-02-03 00:00:00".
    static MemberDetails Details(const QString &name)
    {
        MemberDetails details;
        details.name = name;
        details.gender = QStringLiteral("女");
        details.address = QStringLiteral("北京路1号");
        details.workplace = QStringLiteral("百货公司");
        details.phone = QStringLiteral("0551-1234567");
        details.mobile = QStringLiteral("13800000000");
        details.birthday = QDate(1990, 2, 3);
        details.idNumber = QStringLiteral("110101199002030011");
        return details;
    }

    // Joins all member columns with commas into one text for a single comparison; IFNULL keeps a
    // missing 生日 or 注册时间 from turning the whole SQLite concatenation into NULL.
    QString MemberRowText(const QString &card)
    {
        return Values(
            QStringLiteral("SELECT 卡号 || ',' || 姓名 || ',' || 性别 || ',' || 地址 || ',' "
                           "|| 工作单位 || ',' || 电话 || ',' || 手机 || ',' || "
                           "IFNULL(生日, '') || ',' || 身份证号 || ',' || 消费次数 || ',' "
                           "|| 消费金额 || ',' || 消费积分 || ',' || 已兑积分 || ',' || "
                           "IFNULL(注册时间, '') FROM 会员 WHERE 卡号 = ?"),
            {card});
    }

    // The issue time, expected back as the 注册时间 text "2024-03-05 09:07:00".
    const QDateTime now{QDate(2024, 3, 5), QTime(9, 7, 0)};
};

TEST_F(Members, issues_a_card_with_the_counters_at_zero_and_the_time_of_issue)
{
    EXPECT_EQ(AddMemberCard(db, QStringLiteral("8001"), Details(QStringLiteral("王五")), now),
              IssueCardResult::Issued);
    // The counters come back as 0 for 消费次数 and 0.0 for the three amount columns, so the amounts
    // are stored as real numbers.
    EXPECT_EQ(MemberRowText(QStringLiteral("8001")),
              QStringLiteral("8001,王五,女,北京路1号,百货公司,0551-1234567,13800000000,"
                             "1990-02-03 00:00:00,110101199002030011,0,0.0,0.0,0.0,"
                             "2024-03-05 09:07:00"));
    const QVector<MemberRow> found = FindMembersByCard(db, QStringLiteral("8001"));
    ASSERT_EQ(found.size(), 1);
    // Read back, the date-only birthday becomes midnight of that day, and the registration equals
    // the issue time to the second.
    EXPECT_EQ(found[0].birthday, QDateTime(QDate(1990, 2, 3), QTime(0, 0)));
    EXPECT_EQ(found[0].registered, now);
}

TEST_F(Members, refuses_an_empty_card_and_a_card_in_use_whatever_its_letter_case)
{
    AddMember(QStringLiteral("VIP-7"), QStringLiteral("张三"));
    EXPECT_EQ(AddMemberCard(db, QString(), Details(QStringLiteral("甲")), now),
              IssueCardResult::EmptyCard);
    EXPECT_EQ(AddMemberCard(db, QStringLiteral("VIP-7"), Details(QStringLiteral("乙")), now),
              IssueCardResult::CardInUse);
    // Issuing compares cards without letter case, so "vip-7" clashes with "VIP-7"; finding cards
    // in a later test does not ignore case.
    EXPECT_EQ(AddMemberCard(db, QStringLiteral("vip-7"), Details(QStringLiteral("丙")), now),
              IssueCardResult::CardInUse);
    // Only the seeded member is in the table, so none of the three refusals wrote a row.
    EXPECT_EQ(Values(QStringLiteral("SELECT 姓名 FROM 会员")), QStringLiteral("张三"));
}

TEST_F(Members, a_birthday_left_blank_is_stored_as_none)
{
    MemberDetails details = Details(QStringLiteral("王五"));
    // A null QDate stands for a blank birthday; it is written as NULL, which IFNULL below turns
    // into 'none', and it reads back as an empty optional.
    details.birthday = QDate();
    ASSERT_EQ(AddMemberCard(db, QStringLiteral("8002"), details, now), IssueCardResult::Issued);
    EXPECT_EQ(Values(QStringLiteral("SELECT IFNULL(生日, 'none') FROM 会员")),
              QStringLiteral("none"));
    EXPECT_FALSE(FindMembersByCard(db, QStringLiteral("8002")).value(0).birthday.has_value());
}

TEST_F(Members, finds_cards_literally_and_with_their_letter_case)
{
    AddMember(QStringLiteral("AB12"), QStringLiteral("甲"));
    AddMember(QStringLiteral("A%"), QStringLiteral("乙"));
    AddMember(QStringLiteral("8001"), QStringLiteral("丙"));
    // Finding is an exact, case-sensitive match: "A%" and "A_12" are taken literally rather than
    // as LIKE patterns, a prefix such as "800" finds nothing, and an empty card finds nothing
    // either.
    EXPECT_TRUE(FindMembersByCard(db, QStringLiteral("ab12")).isEmpty());
    EXPECT_EQ(FindMembersByCard(db, QStringLiteral("AB12")).size(), 1);
    EXPECT_EQ(FindMembersByCard(db, QStringLiteral("A%")).size(), 1);
    EXPECT_TRUE(FindMembersByCard(db, QStringLiteral("A_12")).isEmpty());
    EXPECT_TRUE(FindMembersByCard(db, QStringLiteral("800")).isEmpty());
    EXPECT_TRUE(FindMembersByCard(db, QString()).isEmpty());
    // ReadAllMembers still returns all three, so the empty results above do not come from an empty
    // table.
    EXPECT_EQ(ReadAllMembers(db).size(), 3);
}

TEST_F(Members, modifies_the_personal_details_only)
{
    // Seeds 100 points and 40 redeemed along with the fixture's fixed 4 visits, 250.5 spent and
    // 2023-01-02 registration, so the row text below shows which columns were left alone.
    const qint64 id = AddMember(QStringLiteral("8001"), QStringLiteral("张三"), 100, 40);
    ASSERT_EQ(WriteMemberDetails(db, QStringLiteral("8001"), QStringLiteral("8001"),
                                 Details(QStringLiteral("张三丰"))),
              ModifyMemberResult::Modified);
    // Every personal field takes the new details, while the counters, points and registration time
    // keep their seeded values.
    EXPECT_EQ(MemberRowText(QStringLiteral("8001")),
              QStringLiteral("8001,张三丰,女,北京路1号,百货公司,0551-1234567,13800000000,"
                             "1990-02-03 00:00:00,110101199002030011,4,250.5,100.0,40.0,"
                             "2023-01-02 10:00:00"));
    EXPECT_EQ(ReadMemberById(db, id)->name, QStringLiteral("张三丰"));
}

TEST_F(Members, refuses_a_modification_without_the_shown_card_or_its_row)
{
    AddMember(QStringLiteral("8001"), QStringLiteral("张三"));
    const MemberDetails details = Details(QStringLiteral("李四"));
    // An empty typed card is refused first, then a typed card that differs from the shown one;
    // only a matching pair reaches the table, where the unknown card 9999 gives Failed.
    EXPECT_EQ(WriteMemberDetails(db, QString(), QString(), details), ModifyMemberResult::EmptyCard);
    EXPECT_EQ(WriteMemberDetails(db, QStringLiteral("8002"), QStringLiteral("8001"), details),
              ModifyMemberResult::CardChanged);
    // Before any member was shown the shown card is empty: every typed card is refused.
    EXPECT_EQ(WriteMemberDetails(db, QStringLiteral("8001"), QString(), details),
              ModifyMemberResult::CardChanged);
    EXPECT_EQ(WriteMemberDetails(db, QStringLiteral("9999"), QStringLiteral("9999"), details),
              ModifyMemberResult::Failed);
    // The name is still 张三, so no refusal touched the row.
    EXPECT_EQ(Values(QStringLiteral("SELECT 姓名 FROM 会员")), QStringLiteral("张三"));
}

TEST_F(Members, deletes_the_member_with_the_card)
{
    AddMember(QStringLiteral("8001"), QStringLiteral("张三"));
    AddMember(QStringLiteral("8002"), QStringLiteral("李四"));
    // Returns false when no row has the card and true when one was removed; the other member
    // stays.
    EXPECT_FALSE(DeleteMemberByCard(db, QStringLiteral("9999")));
    EXPECT_TRUE(DeleteMemberByCard(db, QStringLiteral("8001")));
    EXPECT_EQ(Values(QStringLiteral("SELECT 卡号 FROM 会员")), QStringLiteral("8002"));
}

TEST_F(Members, card_change_refusals_write_nothing)
{
    AddMember(QStringLiteral("8001"), QStringLiteral("张三"));
    AddMember(QStringLiteral("8002"), QStringLiteral("李四"));
    // Each case pairs an old and a new card with the expected refusal. {"", ""} giving OldEmpty
    // shows that the old card is checked before the new one, and moving 8001 to itself counts as a
    // card in use.
    const struct
    {
        const char *oldCard;
        const char *newCard;
        CardChangeResult result;
    } cases[] = {
        {"", "9000", CardChangeResult::OldEmpty},     {"", "", CardChangeResult::OldEmpty},
        {"8001", "", CardChangeResult::NewEmpty},     {"8001", "8002", CardChangeResult::NewInUse},
        {"8001", "8001", CardChangeResult::NewInUse}, {"9999", "9000", CardChangeResult::Failed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.oldCard) + " -> " + c.newCard);
        EXPECT_EQ(ChangeCardNumber(db, QString::fromUtf8(c.oldCard), QString::fromUtf8(c.newCard)),
                  c.result);
    }
    // Both seeded cards are still in place after all the refusals.
    EXPECT_EQ(Values(QStringLiteral("SELECT 卡号 FROM 会员 ORDER BY id")),
              QStringLiteral("8001|8002"));
}

TEST_F(Members, card_change_moves_only_the_card_number)
{
    AddMember(QStringLiteral("8001"), QStringLiteral("张三"), 100, 40);
    // A redemption record under the old card, to show whether a card change reaches other tables.
    Exec(QStringLiteral("INSERT INTO 兑奖记录 (会员卡号, 奖品ID, 奖品数量, 操作员, 折扣积分) "
                        "VALUES ('8001', 1, 1, '管理员', 40)"));
    const QString before = MemberRowText(QStringLiteral("8001"));

    ASSERT_EQ(ChangeCardNumber(db, QStringLiteral("8001"), QStringLiteral("9001")),
              CardChangeResult::Changed);
    EXPECT_TRUE(FindMembersByCard(db, QStringLiteral("8001")).isEmpty());
    // The new row is the old row text with only the leading four-character card replaced: "9001"
    // plus everything after "8001".
    EXPECT_EQ(MemberRowText(QStringLiteral("9001")),
              QStringLiteral("9001") + before.mid(QStringLiteral("8001").size()));
    // The record still names 8001, so the change rewrites the member row only.
    EXPECT_EQ(Values(QStringLiteral("SELECT 会员卡号 FROM 兑奖记录")), QStringLiteral("8001"));
}

} // namespace
