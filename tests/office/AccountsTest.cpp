/*
 * Checks the account functions against a fresh office database that holds one account, admin, with
 * every right. It covers the permission-flag text, adding, changing and deleting rows of 登陆表,
 * password hashing, and the rule that keeps at least one account able to sign in and manage
 * accounts. The fixture writes rows straight into the table with Insert, so a test can set up
 * plain or empty stored passwords that the functions under test never write. Row and Password read
 * back what those functions stored.
 */
#include "OfficeDatabaseFixture.h"

#include "data/PasswordHash.h"
#include "office/Accounts.h"

namespace {

// Fourteen permission items, each followed by a bar, in the form PermissionFlagsText writes them.
const QString allRights = QStringLiteral("1|1|1|1|1|1|1|1|1|1|1|1|1|1|");
const QString noRights = QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|");

// The default account (admin, every right).
class Accounts : public OfficeDatabaseTest
{
protected:
    void SetUp() override
    {
        OfficeDatabaseTest::SetUp();
        // Every later test works against this id; a fixture database without admin stops the test
        // here.
        adminId = Value(QStringLiteral("SELECT id FROM 登陆表 WHERE 用户姓名 = 'admin'"));
        ASSERT_FALSE(adminId.isEmpty());
    }

    // Writes the row as given, so the password is stored unhashed and the flags unchecked. The id
    // is then found by name, so with a repeated name it may not be the new row's.
    QString Insert(const QString &name, const QString &password, const QString &flags,
                   const QString &type = QStringLiteral("操作员"))
    {
        Exec(QStringLiteral("INSERT INTO 登陆表 (用户姓名, 用户密码, 操作权限, 类型, 备注) VALUES "
                            "(?, ?, ?, ?, '')"),
             {name, password, flags, type});
        return Value(QStringLiteral("SELECT id FROM 登陆表 WHERE 用户姓名 = ?"), {name});
    }

    // The flags text ends in a bar of its own, so a Row has an empty section between flags and
    // type, as in "op1b|1|1||操作员|早班".
    QString Row(const QString &id)
    {
        return Value(QStringLiteral("SELECT 用户姓名 || '|' || 操作权限 || '|' || 类型 || '|' || "
                                    "备注 FROM 登陆表 WHERE id = ?"),
                     {id.toLongLong()});
    }

    QString Password(const QString &id)
    {
        return Value(QStringLiteral("SELECT 用户密码 FROM 登陆表 WHERE id = ?"), {id.toLongLong()});
    }

    // Defaults to no password and no rights; the remark 早班 shows in Row that the function wrote
    // every field it was given.
    static AccountInput Input(const QString &name, const QString &password = {},
                              const QString &flags = noRights)
    {
        return {name, password, flags, QStringLiteral("操作员"), QStringLiteral("早班")};
    }

    QString adminId;
};

TEST(PermissionFlags, ticks_and_text)
{
    // Items 5 and 6 of 14 ticked give a bar-terminated text with 1 in the sixth and seventh
    // places.
    QVector<bool> ticks(14, false);
    ticks[5] = ticks[6] = true;
    EXPECT_EQ(PermissionFlagsText(ticks), QStringLiteral("0|0|0|0|0|1|1|0|0|0|0|0|0|0|"));
    EXPECT_EQ(PermissionFlagsText(QVector<bool>(14, false)), noRights);

    // Each text is read as 14 items. Missing items are unticked, items past the fourteenth are
    // ignored, and spaces around a number don't matter. "-2" and "0.001" tick, while "abc", "" and
    // "0.00000001" do not.
    const struct
    {
        const char *text;
        const char *ticked; // one character per item
    } cases[] = {
        {"1|1|", "11000000000000"},   {"0|1|abc||-2|0.00000001|0.001|1", "01001011000000"},
        {"", "00000000000000"},       {"1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|", "11111111111111"},
        {" 1 |2|", "11000000000000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QString ticked;
        // Turns the ticks into a string of 0s and 1s so a whole case compares in one expectation.
        for (bool tick : PermissionTicks(QString::fromUtf8(c.text), 14))
            ticked += tick ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(ticked, QString::fromUtf8(c.ticked));
    }
}

TEST_F(Accounts, adds_with_a_hash_that_does_not_hold_the_password)
{
    // The password holds a quote; the stored text must be a hash that neither contains the
    // password nor fails to match it.
    EXPECT_EQ(AddAccount(db, Input(QStringLiteral("op1"), QStringLiteral("pass'1"))),
              AccountResult::Done);
    const QString id = Value(QStringLiteral("SELECT id FROM 登陆表 WHERE 用户姓名 = 'op1'"));
    EXPECT_EQ(Row(id), QStringLiteral("op1|") + noRights + QStringLiteral("|操作员|早班"));
    EXPECT_TRUE(IsPasswordHash(Password(id)));
    EXPECT_FALSE(Password(id).contains(QStringLiteral("pass'1")));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("pass'1"), Password(id)));
}

TEST_F(Accounts, add_refuses_an_empty_or_existing_name_but_not_a_part_of_one)
{
    EXPECT_EQ(AddAccount(db, Input(QString())), AccountResult::EmptyName);
    // Only the exact name admin is refused. The prefix, the longer name and the other letter case
    // are all accepted, so the count becomes admin plus three.
    EXPECT_EQ(AddAccount(db, Input(QStringLiteral("admin"))), AccountResult::Duplicate);
    EXPECT_EQ(AddAccount(db, Input(QStringLiteral("adm"))), AccountResult::Done);
    EXPECT_EQ(AddAccount(db, Input(QStringLiteral("admin2"))), AccountResult::Done);
    EXPECT_EQ(AddAccount(db, Input(QStringLiteral("Admin"))), AccountResult::Done);
    EXPECT_EQ(Count(QStringLiteral("登陆表")), 4);
}

TEST_F(Accounts, modify_keeps_or_replaces_the_password_and_refuses_a_taken_name)
{
    const QString id = Insert(QStringLiteral("op1"), QStringLiteral("plain"), noRights);
    Insert(QStringLiteral("op2"), QStringLiteral("x"), noRights);

    // An empty password leaves the stored one as it was, even an unhashed one. The flags text
    // "1|1|" is stored as passed, not widened to fourteen items.
    EXPECT_EQ(ModifyAccount(db, id, Input(QStringLiteral("op1b"), {}, QStringLiteral("1|1|"))),
              AccountResult::Done);
    EXPECT_EQ(Row(id), QStringLiteral("op1b|1|1||操作员|早班"));
    EXPECT_EQ(Password(id), QStringLiteral("plain"));

    EXPECT_EQ(ModifyAccount(db, id, Input(QStringLiteral("op1b"), QStringLiteral("new"))),
              AccountResult::Done);
    EXPECT_TRUE(PasswordMatches(QStringLiteral("new"), Password(id)));
    EXPECT_FALSE(Password(id).contains(QStringLiteral("new")));

    // A name held by another account is refused, admin's included; after both refusals the row
    // still has the name op1b.
    EXPECT_EQ(ModifyAccount(db, id, Input(QStringLiteral("op2"))), AccountResult::Duplicate);
    EXPECT_EQ(ModifyAccount(db, id, Input(QStringLiteral("admin"))), AccountResult::Duplicate);
    EXPECT_EQ(Row(id).section(QLatin1Char('|'), 0, 0), QStringLiteral("op1b"));
}

// Configuration.ini, in GBK, remembers sign-ins by account name: a name it cannot hold is refused.
TEST_F(Accounts, add_and_modify_refuse_a_name_gbk_cannot_hold)
{
    const QString id = Insert(QStringLiteral("op1"), QStringLiteral("plain"), noRights);
    // The emoji have no GBK form, so the whole name is refused. Neither the add nor the change
    // writes anything, leaving admin and op1 as the only rows.
    const QString name = QStringLiteral("啤酒🍺😀");
    EXPECT_EQ(AddAccount(db, Input(name)), AccountResult::UnsavableName);
    EXPECT_EQ(ModifyAccount(db, id, Input(name)), AccountResult::UnsavableName);
    EXPECT_EQ(Count(QStringLiteral("登陆表")), 2);
    EXPECT_EQ(Row(id).section(QLatin1Char('|'), 0, 0), QStringLiteral("op1"));
}

TEST_F(Accounts, modify_and_delete_without_an_account_write_nothing)
{
    const QString before = Row(adminId);
    // An empty id, a non-numeric one and one with no row. Either refusal is accepted, as long as
    // admin's row and the row count stay unchanged.
    for (const char *id : {"", "abc", "9999"}) {
        SCOPED_TRACE(id);
        const AccountResult modified
            = ModifyAccount(db, QString::fromUtf8(id), Input(QStringLiteral("x")));
        EXPECT_TRUE(modified == AccountResult::NoAccount || modified == AccountResult::Failed);
        const AccountResult deleted = DeleteAccount(db, QString::fromUtf8(id));
        EXPECT_TRUE(deleted == AccountResult::NoAccount || deleted == AccountResult::Failed);
    }
    EXPECT_EQ(Count(QStringLiteral("登陆表")), 1);
    EXPECT_EQ(Row(adminId), before);
}

TEST_F(Accounts, the_last_account_manager_can_be_neither_deleted_nor_stripped)
{
    const QString op = Insert(QStringLiteral("op1"), QStringLiteral("x"), noRights);
    // op1 has no rights, so admin is the only manager and may neither be deleted nor lose its
    // rights.
    EXPECT_EQ(DeleteAccount(db, adminId), AccountResult::LastAdministrator);
    EXPECT_EQ(ModifyAccount(db, adminId, Input(QStringLiteral("admin"), {}, noRights)),
              AccountResult::LastAdministrator);
    // Row sections 1 to 14 are the fourteen flags, and allRights less its final bar is the same
    // text, so every right of admin is still set.
    EXPECT_EQ(Row(adminId).section(QLatin1Char('|'), 1, 14), allRights.chopped(1));
    // Other changes to the last manager are fine, and so is deleting anyone else.
    EXPECT_EQ(ModifyAccount(db, adminId, Input(QStringLiteral("boss"), {}, allRights)),
              AccountResult::Done);
    EXPECT_EQ(DeleteAccount(db, op), AccountResult::Done);

    // With a second manager either may go.
    const QString second = Insert(QStringLiteral("op2"), QStringLiteral("x"),
                                  QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|1|0|"));
    EXPECT_EQ(DeleteAccount(db, adminId), AccountResult::Done);
    // With admin gone, op2 is the last manager and is kept, leaving one row.
    EXPECT_EQ(DeleteAccount(db, second), AccountResult::LastAdministrator);
    EXPECT_EQ(Count(QStringLiteral("登陆表")), 1);
}

TEST_F(Accounts, a_manager_nobody_can_sign_in_to_does_not_count_as_the_one_kept)
{
    // Add "boss" with every right and no password, then take admin away: nobody could sign
    // in to manage accounts or restore a back-up any more.
    const QString boss = Insert(QStringLiteral("boss"), MakePasswordHash(QString()), allRights);
    EXPECT_EQ(DeleteAccount(db, adminId), AccountResult::LastAdministrator);
    EXPECT_EQ(ModifyAccount(db, adminId, Input(QStringLiteral("admin"), {}, noRights)),
              AccountResult::LastAdministrator);
    EXPECT_TRUE(Row(adminId).startsWith(QStringLiteral("admin|") + allRights));
    // Once boss has a password, admin may go, and boss is the one kept.
    EXPECT_EQ(
        ModifyAccount(db, boss, Input(QStringLiteral("boss"), QStringLiteral("pw"), allRights)),
        AccountResult::Done);
    EXPECT_EQ(DeleteAccount(db, adminId), AccountResult::Done);
    EXPECT_EQ(DeleteAccount(db, boss), AccountResult::LastAdministrator);
}

TEST_F(Accounts, only_a_first_of_its_name_with_a_password_and_the_right_counts_as_a_manager)
{
    const QString managerOnly = QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|1|0|");
    const struct
    {
        const char *title;
        const char *name;
        const char *password; // as stored
        QString flags;
        AccountResult deleteAdmin;
    } cases[] = {
        {"an empty plain password of an older database", "boss", "", managerOnly,
         AccountResult::LastAdministrator},
        {"a password but not the right", "boss", "pw", noRights, AccountResult::LastAdministrator},
        // The sign-in takes the first account of a name, which is admin itself.
        {"a second account of the same name", "admin", "pw", allRights,
         AccountResult::LastAdministrator},
        {"a plain password and the right", "boss", "pw", managerOnly, AccountResult::Done},
    };
    // Each case adds a candidate, tries to delete admin, and unless that succeeds removes the
    // candidate again, so at most one candidate is ever beside admin. The last case ends with boss
    // alone.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Insert(QString::fromUtf8(c.name), QString::fromUtf8(c.password), c.flags);
        // The newest id rather than a lookup by name, since the third case's name is admin's own.
        const QString other = Value(QStringLiteral("SELECT max(id) FROM 登陆表"));
        EXPECT_EQ(DeleteAccount(db, adminId), c.deleteAdmin);
        if (c.deleteAdmin == AccountResult::Done)
            break;
        ASSERT_EQ(DeleteAccount(db, other), AccountResult::Done);
    }
    EXPECT_EQ(Count(QStringLiteral("登陆表")), 1);
}

TEST_F(Accounts, modify_refuses_an_empty_name)
{
    const QString before = Row(adminId);
    EXPECT_EQ(ModifyAccount(db, adminId, Input(QString(), QStringLiteral("pw"), allRights)),
              AccountResult::EmptyName);
    EXPECT_EQ(Row(adminId), before);
    // The refused change also keeps admin's fixture password, admin123.
    EXPECT_TRUE(PasswordMatches(QStringLiteral("admin123"), Password(adminId)));
}

TEST_F(Accounts, a_plain_password_is_replaced_by_its_hash)
{
    const QString id = Insert(QStringLiteral("op1"), QStringLiteral("secret"), noRights);
    // Insert stored op1's password plain; the call returns true when it replaces that text with a
    // hash.
    EXPECT_TRUE(UpgradePlainPassword(db, id.toLongLong(), QStringLiteral("secret")));
    EXPECT_TRUE(IsPasswordHash(Password(id)));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("secret"), Password(id)));
    // A hashed row is not touched again.
    const QString hash = Password(id);
    // On a stored hash the call returns false and leaves the hash byte for byte.
    EXPECT_FALSE(UpgradePlainPassword(db, id.toLongLong(), QStringLiteral("secret")));
    EXPECT_EQ(Password(id), hash);
}

} // namespace
