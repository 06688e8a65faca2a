/*
 * Checks CreateNewDatabase, which builds an encrypted SQLite file with nine tables, one settings
 * row, one default account and twelve dining tables. The NewDatabase fixture builds a database in
 * a temporary folder, connects with the same key and binds a Recordset, so each fixture test
 * starts from a freshly built file. TearDown closes the recordset before the connection and then
 * releases the file by path. Other tests run the external sqlite3 and sqlcipher shells to show the
 * file cannot be read without the key, and check column rules, defaults, file permissions and the
 * begin mark of a build that was cut short.
 */
#include "data/NewDatabase.h"

#include "data/Database.h"
#include "data/PasswordHash.h"

#include "support/QtPrinting.h"
#include "support/TempRunFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Outcome of one shell run: exitCode stays -1 and both texts stay empty when the shell does not
// start or does not finish within the wait.
struct ShellResult
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs an SQLite shell on a file with the given input on its standard input.
ShellResult RunShell(const QString &program, const QString &file, const QString &input)
{
    QProcess shell;
    // In batch mode the shell reads statements from standard input and prints only their results.
    shell.start(program, {QStringLiteral("-batch"), file});
    ShellResult result;
    if (!shell.waitForStarted(10000))
        return result;
    // Input goes as UTF-8 so the Chinese table names reach the shell intact.
    shell.write(input.toUtf8());
    // Closing the write channel ends the input, so the shell exits after the last statement
    // instead of waiting for more.
    shell.closeWriteChannel();
    if (!shell.waitForFinished(30000))
        return result;
    // Both streams are read only after the process has finished, so each holds its complete text.
    result.exitCode = shell.exitCode();
    result.output = QString::fromUtf8(shell.readAllStandardOutput());
    result.errors = QString::fromUtf8(shell.readAllStandardError());
    return result;
}

class NewDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Data folder does not exist yet, so every fixture test also relies on creation making
        // the missing folder.
        path = folder.File(QStringLiteral("Data/data.mdb"));
        // Arguments are the path, the key, the default account's name and its password; an ASSERT
        // in SetUp skips the test body when building fails.
        ASSERT_TRUE(
            CreateNewDatabase(path, password, QStringLiteral("管理员"), QStringLiteral("开门123")));
        // Connecting with the key used at creation must succeed; on failure the connection's last
        // error is printed.
        ASSERT_TRUE(connection.Connect(path, password)) << connection.LastError().toStdString();
        // Binding lets the tests call Open on the recordset without passing the connection each
        // time.
        recordset.Bind(&connection);
    }

    void TearDown() override
    {
        // The recordset is closed before the connection it reads through, and the file is released
        // last.
        recordset.Close();
        connection.Close();
        DatabaseConnection::ClosePhysicalFile(path);
    }

    QStringList Columns(const QString &table)
    {
        // A separate recordset is used so the fixture's own recordset is left as it is.
        Recordset info;
        info.Bind(&connection);
        EXPECT_TRUE(info.Open(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)));
        QStringList names;
        // EXPECT rather than ASSERT is used above because a gtest ASSERT cannot appear in a
        // function that returns a value.
        for (; !info.EndOfData(); info.Next())
            names.append(info.ReadText(QStringLiteral("name")));
        return names;
    }

    // Declared first, so it is destroyed last, after the connection and recordset that use its
    // file.
    TempRunFolder folder;
    QString path;
    // The same key serves creation in SetUp, the connection and the keyed shell run.
    const QString password = QStringLiteral("abcdefghij1234567");
    DatabaseConnection connection;
    Recordset recordset;
};

TEST_F(NewDatabase, is_encrypted_and_readable_with_the_key)
{
    // A plain SQLite shell cannot read the encrypted file: it must exit non-zero and must not
    // print the dining-table count of 12.
    const ShellResult plain
        = RunShell(QStringLiteral("sqlite3"), path, QStringLiteral("SELECT count(*) FROM 桌台;\n"));
    EXPECT_NE(plain.exitCode, 0);
    EXPECT_FALSE(plain.output.contains(QStringLiteral("12")));

    // With a wrong key the count must not appear either; the exit code is not checked here.
    const ShellResult wrongKey
        = RunShell(QStringLiteral("sqlcipher"), path,
                   QStringLiteral("PRAGMA key = 'wrong';\nSELECT count(*) FROM 桌台;\n"));
    EXPECT_FALSE(wrongKey.output.contains(QStringLiteral("12")));

    // With the right key the shell first prints the 桌台 row count, then every table name except
    // sqlite_sequence, the internal table SQLite keeps for AUTOINCREMENT keys.
    const ShellResult keyed
        = RunShell(QStringLiteral("sqlcipher"), path,
                   QStringLiteral("PRAGMA key = '%1';\nSELECT count(*) FROM 桌台;\n"
                                  "SELECT name FROM sqlite_master WHERE type = 'table' "
                                  "AND name <> 'sqlite_sequence' ORDER BY name;\n")
                       .arg(password));
    EXPECT_EQ(keyed.exitCode, 0) << keyed.errors.toStdString();
    // SkipEmptyParts drops the empty piece after the final newline.
    QStringList lines = keyed.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // Taking the count off first leaves only table names in the list.
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("12"));
    QStringList expected{
        QStringLiteral("登陆表"), QStringLiteral("设置"),     QStringLiteral("桌台"),
        QStringLiteral("账单"),   QStringLiteral("酒水账单"), QStringLiteral("商品"),
        QStringLiteral("会员"),   QStringLiteral("奖品"),     QStringLiteral("兑奖记录")};
    // Both lists are sorted by Qt the same way, so the comparison does not depend on how SQLite
    // collated the names.
    expected.sort();
    lines.sort();
    EXPECT_EQ(lines, expected);
}

TEST_F(NewDatabase, has_the_nine_tables_with_their_columns)
{
    // Each list must match in order as well as in content.
    EXPECT_EQ(
        Columns(QStringLiteral("登陆表")),
        QStringList({QStringLiteral("id"), QStringLiteral("用户姓名"), QStringLiteral("用户密码"),
                     QStringLiteral("操作权限"), QStringLiteral("类型"), QStringLiteral("备注")}));
    // 设置 has 28 columns; note that POS底行1 comes before POS底行.
    EXPECT_EQ(Columns(QStringLiteral("设置")),
              QStringList({QStringLiteral("编号"),        QStringLiteral("店名"),
                           QStringLiteral("成人"),        QStringLiteral("儿童"),
                           QStringLiteral("押金"),        QStringLiteral("是否打印"),
                           QStringLiteral("托盘提示"),    QStringLiteral("桌号颜色"),
                           QStringLiteral("设置限时"),    QStringLiteral("POS标题"),
                           QStringLiteral("POS底行1"),    QStringLiteral("POS底行"),
                           QStringLiteral("POS其它信息"), QStringLiteral("换行标线"),
                           QStringLiteral("积分金额比"),  QStringLiteral("库存报警数"),
                           QStringLiteral("打印页数"),    QStringLiteral("库存报警是否提示"),
                           QStringLiteral("服务器地址"),  QStringLiteral("服务器端口"),
                           QStringLiteral("服务器帐号"),  QStringLiteral("服务器密码"),
                           QStringLiteral("邮件主题"),    QStringLiteral("老板邮箱"),
                           QStringLiteral("等待的时间"),  QStringLiteral("报警附件"),
                           QStringLiteral("账单附件"),    QStringLiteral("是否开启邮件发送")}));
    EXPECT_EQ(
        Columns(QStringLiteral("桌台")),
        QStringList({QStringLiteral("编号"), QStringLiteral("桌号"), QStringLiteral("状态"),
                     QStringLiteral("流水编号"), QStringLiteral("时间"), QStringLiteral("座位"),
                     QStringLiteral("押金"), QStringLiteral("消费金额")}));
    EXPECT_EQ(
        Columns(QStringLiteral("账单")),
        QStringList({QStringLiteral("编号"), QStringLiteral("桌号"), QStringLiteral("人次"),
                     QStringLiteral("成人"), QStringLiteral("儿童"), QStringLiteral("价格"),
                     QStringLiteral("押金"), QStringLiteral("流水编号"), QStringLiteral("时间")}));
    EXPECT_EQ(
        Columns(QStringLiteral("酒水账单")),
        QStringList({QStringLiteral("编号"), QStringLiteral("商品名称"), QStringLiteral("商品价格"),
                     QStringLiteral("数量"), QStringLiteral("单位"), QStringLiteral("流水编号")}));
    EXPECT_EQ(
        Columns(QStringLiteral("商品")),
        QStringList({QStringLiteral("编号"), QStringLiteral("商品名称"), QStringLiteral("商品价格"),
                     QStringLiteral("数量"), QStringLiteral("单位"), QStringLiteral("拼音"),
                     QStringLiteral("提供商姓名"), QStringLiteral("提供商电话")}));
    EXPECT_EQ(
        Columns(QStringLiteral("会员")),
        QStringList({QStringLiteral("id"), QStringLiteral("卡号"), QStringLiteral("姓名"),
                     QStringLiteral("性别"), QStringLiteral("地址"), QStringLiteral("工作单位"),
                     QStringLiteral("电话"), QStringLiteral("手机"), QStringLiteral("身份证号"),
                     QStringLiteral("生日"), QStringLiteral("消费次数"), QStringLiteral("消费金额"),
                     QStringLiteral("消费积分"), QStringLiteral("已兑积分"),
                     QStringLiteral("注册时间")}));
    EXPECT_EQ(
        Columns(QStringLiteral("奖品")),
        QStringList({QStringLiteral("id"), QStringLiteral("奖品名称"), QStringLiteral("所需积分"),
                     QStringLiteral("入库数量"), QStringLiteral("发出数量")}));
    // 兑奖记录 has no id or 编号 column, which the redemption test below relies on when inserting
    // without a key.
    EXPECT_EQ(Columns(QStringLiteral("兑奖记录")),
              QStringList({QStringLiteral("会员卡号"), QStringLiteral("奖品ID"),
                           QStringLiteral("奖品数量"), QStringLiteral("发奖时间"),
                           QStringLiteral("操作员"), QStringLiteral("折扣积分")}));
}

TEST_F(NewDatabase, holds_one_settings_row_with_working_defaults)
{
    // Open with a bare table name reads all rows of that table; other tests pass a full SELECT
    // instead.
    ASSERT_TRUE(recordset.Open(QStringLiteral("设置")));
    ASSERT_EQ(recordset.RecordCount(), 1);
    // Only 编号 is read as a whole number here; the rest are compared as text, so amounts such as 38
    // read back as "38" with no decimal part.
    EXPECT_EQ(recordset.ReadWhole(QStringLiteral("编号")), 1);
    EXPECT_EQ(recordset.ReadText(QStringLiteral("店名")), QStringLiteral("自助餐厅"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("成人")), QStringLiteral("38"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("儿童")), QStringLiteral("18"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("押金")), QStringLiteral("10"));
    // Yes and no flags are stored as the words 真 and 假, not as 0 and 1.
    EXPECT_EQ(recordset.ReadText(QStringLiteral("是否打印")), QStringLiteral("假"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("托盘提示")), QStringLiteral("真"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("桌号颜色")), QStringLiteral("0"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("设置限时")), QStringLiteral("2"));
    EXPECT_FALSE(recordset.ReadText(QStringLiteral("POS标题")).isEmpty());
    // The line separator default is 32 hyphens.
    EXPECT_EQ(recordset.ReadText(QStringLiteral("换行标线")), QString(32, QLatin1Char('-')));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("积分金额比")), QStringLiteral("1"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("库存报警数")), QStringLiteral("5"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("库存报警是否提示")), QStringLiteral("真"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("打印页数")), QStringLiteral("1"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("服务器端口")), QStringLiteral("25"));
    // The mail server password starts empty.
    EXPECT_EQ(recordset.ReadText(QStringLiteral("服务器密码")), QString());
    // 等待的时间 holds only a time in the display form's hour, minute and second markers, with no date.
    EXPECT_EQ(recordset.ReadText(QStringLiteral("等待的时间")), QStringLiteral("22时00分00秒"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("是否开启邮件发送")), QStringLiteral("假"));

    // SaveSettings updates the row by 编号 with texts as typed.
    ASSERT_TRUE(
        connection.Execute(QStringLiteral("UPDATE 设置 SET 店名 = ?, 成人 = ? WHERE 编号 = 1"),
                           {QStringLiteral("新店"), QStringLiteral("abc")}));
    // One changed row shows the WHERE found the single settings row; that 成人 accepts "abc" shows
    // the column takes any text.
    EXPECT_EQ(connection.ChangedRows(), 1);
}

TEST_F(NewDatabase, holds_the_default_account_with_all_fourteen_rights)
{
    ASSERT_TRUE(recordset.Open(QStringLiteral("登陆表")));
    ASSERT_EQ(recordset.RecordCount(), 1);
    EXPECT_EQ(recordset.ReadText(QStringLiteral("用户姓名")), QStringLiteral("管理员"));
    const QString stored = recordset.ReadText(QStringLiteral("用户密码"));
    // The account password is kept as a hash rather than the text given at creation; a password
    // differing in one character must not match.
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("开门123"), stored));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("开门124"), stored));
    // Fourteen rights, each written as "1" followed by "|", give 28 characters.
    EXPECT_EQ(recordset.ReadText(QStringLiteral("操作权限")), QStringLiteral("1|").repeated(14));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("操作权限")).size(), 28);
    EXPECT_EQ(recordset.ReadText(QStringLiteral("类型")), QStringLiteral("超级管理员"));
}

TEST_F(NewDatabase, holds_twelve_vacant_dining_tables)
{
    ASSERT_TRUE(recordset.Open(QStringLiteral("桌台")));
    // Exactly the twelve seeded tables; the loop below expects them in 桌号 order from 1 to 12.
    ASSERT_EQ(recordset.RecordCount(), 12);
    int number = 1;
    for (; !recordset.EndOfData(); recordset.Next(), ++number) {
        EXPECT_EQ(recordset.ReadWhole(QStringLiteral("桌号")), number);
        // Every seeded table is vacant and all its other columns read empty.
        EXPECT_EQ(recordset.ReadText(QStringLiteral("状态")), QStringLiteral("虚席以待"));
        EXPECT_EQ(recordset.ReadText(QStringLiteral("流水编号")), QString());
        EXPECT_EQ(recordset.ReadText(QStringLiteral("时间")), QString());
        EXPECT_EQ(recordset.ReadText(QStringLiteral("座位")), QString());
        EXPECT_EQ(recordset.ReadText(QStringLiteral("押金")), QString());
        EXPECT_EQ(recordset.ReadText(QStringLiteral("消费金额")), QString());
    }
}

TEST_F(NewDatabase, a_new_dining_table_is_vacant_and_its_number_is_a_unique_whole_number)
{
    const QString insert = QStringLiteral("INSERT INTO 桌台 (桌号) VALUES (?)");
    // "013" is accepted and stored as the whole number 13, as the read below shows.
    ASSERT_TRUE(connection.Execute(insert, {QStringLiteral("013")}));
    // 1.5, "abc", empty text and the double 1.5 are each rejected because 桌号 must be a whole
    // number.
    EXPECT_FALSE(connection.Execute(insert, {QStringLiteral("1.5")}));
    EXPECT_FALSE(connection.Execute(insert, {QStringLiteral("abc")}));
    EXPECT_FALSE(connection.Execute(insert, {QString()}));
    EXPECT_FALSE(connection.Execute(insert, {1.5}));
    // "13" now duplicates the row just added and 5 duplicates a seeded table, so 桌号 is unique.
    EXPECT_FALSE(connection.Execute(insert, {QStringLiteral("13")}));
    EXPECT_FALSE(connection.Execute(insert, {5}));
    // A null QString parameter is rejected too, so 桌号 cannot be left without a value.
    EXPECT_FALSE(connection.Execute(insert, {QVariant(QMetaType(QMetaType::QString))}));

    // The new row's 编号 is 13, the key after the twelve seeded rows.
    ASSERT_TRUE(recordset.OpenWhere(QStringLiteral("桌台"), QStringLiteral("桌号 = ?"), {13}));
    ASSERT_EQ(recordset.RecordCount(), 1);
    EXPECT_EQ(recordset.ReadText(QStringLiteral("桌号")), QStringLiteral("13"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("状态")), QStringLiteral("虚席以待"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("编号")), QStringLiteral("13"));

    // The floor's vacate writes the number back as the text of a label.
    const QString vacate = QStringLiteral(
        "UPDATE 桌台 SET 状态 = ?, 流水编号 = ?, 时间 = ?, 押金 = ?, 桌号 = ?, 消费金额 = ? "
        "WHERE 编号 = ?");
    // Empty text is accepted by every column of the update except 桌号.
    const QString empty;
    // WholeParameter turns the text "3" into the key the WHERE compares; writing 桌号 "3" back onto
    // row 3 keeps it unique.
    EXPECT_TRUE(connection.Execute(vacate,
                                   {QStringLiteral("虚席以待"), empty, empty, empty,
                                    QStringLiteral("3"), empty, WholeParameter("3")}));
    EXPECT_EQ(connection.ChangedRows(), 1);
    // Clearing 桌号 with empty text fails the whole update.
    EXPECT_FALSE(connection.Execute(
        vacate,
        {QStringLiteral("虚席以待"), empty, empty, empty, empty, empty, WholeParameter("3")}));
    // Empty text passed to WholeParameter also makes the update fail.
    EXPECT_FALSE(connection.Execute(vacate,
                                    {QStringLiteral("虚席以待"), empty, empty, empty,
                                     QStringLiteral("3"), empty, WholeParameter("")}));
}

TEST_F(NewDatabase, a_new_bill_is_stamped_with_the_local_time_of_insertion)
{
    // The bounds are widened by two seconds on each side because the stored time keeps whole
    // seconds and the clock may tick between reads.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    // No 时间 is given, so the stamp comes from the column's default at insertion.
    ASSERT_TRUE(connection.Execute(
        QStringLiteral("INSERT INTO 账单 (桌号, 人次, 成人, 儿童, 价格, 押金, 流水编号) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("0"),
         QStringLiteral("76"), QStringLiteral("20"), QStringLiteral("2024030001")}));
    const QDateTime after = QDateTime::currentDateTime().addSecs(2);
    ASSERT_TRUE(recordset.Open(QStringLiteral("账单")));
    // Last moves to the row just inserted.
    ASSERT_TRUE(recordset.Last());
    const auto stamped = recordset.ReadDateTime(QStringLiteral("时间"));
    ASSERT_TRUE(stamped.has_value());
    EXPECT_LE(before, *stamped);
    EXPECT_LE(*stamped, after);
    // 19 characters is the length of the stored form "yyyy-MM-dd HH:mm:ss".
    EXPECT_EQ(recordset.ReadText(QStringLiteral("时间")).size(), 19);

    // Range queries compare the stored texts.
    ASSERT_TRUE(recordset.Open(
        QStringLiteral("SELECT * FROM 账单 WHERE 时间 BETWEEN ? AND ? ORDER BY 编号 DESC"),
        {before, after}));
    // QDateTime parameters are bound in a form that compares with the stored text, so the one new
    // bill falls between the bounds.
    EXPECT_EQ(recordset.RecordCount(), 1);
}

TEST_F(NewDatabase, a_new_member_and_a_new_prize_have_counters_of_zero)
{
    // QDateTime values for 生日 and 注册时间 are accepted as parameters; the last error is printed on
    // failure.
    ASSERT_TRUE(connection.Execute(
        QStringLiteral("INSERT INTO 会员 (卡号, 生日, 注册时间) VALUES (?, ?, ?)"),
        {QStringLiteral("0001"), QDateTime(QDate(1990, 5, 6), QTime(0, 0)),
         QDateTime::currentDateTime()}))
        << connection.LastError().toStdString();
    ASSERT_TRUE(recordset.Open(QStringLiteral("会员")));
    // The first member's id is 1, its counters default to 0, and an unset 姓名 reads as empty text.
    EXPECT_EQ(recordset.ReadText(QStringLiteral("id")), QStringLiteral("1"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("消费次数")), QStringLiteral("0"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("消费金额")), QStringLiteral("0"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("消费积分")), QStringLiteral("0"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("已兑积分")), QStringLiteral("0"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("姓名")), QString());
    // A birthday given at midnight reads back as the same QDateTime.
    EXPECT_EQ(recordset.ReadDateTime(QStringLiteral("生日")),
              QDateTime(QDate(1990, 5, 6), QTime(0, 0)));

    // Crediting a member adds to the counters.
    ASSERT_TRUE(connection.Execute(
        QStringLiteral("UPDATE 会员 SET 消费积分 = ?, 消费次数 = ?, 消费金额 = ? WHERE id = ?"),
        {QStringLiteral("76.5"), QStringLiteral("1"), QStringLiteral("76.5"),
         WholeParameter("1")}));
    // 消费次数 must be a whole number, 消费金额 a number and 生日 a valid moment; each update breaking its
    // rule fails.
    EXPECT_FALSE(connection.Execute(QStringLiteral("UPDATE 会员 SET 消费次数 = ? WHERE id = 1"),
                                    {QStringLiteral("1.5")}));
    EXPECT_FALSE(connection.Execute(QStringLiteral("UPDATE 会员 SET 消费金额 = ? WHERE id = 1"),
                                    {QStringLiteral("abc")}));
    EXPECT_FALSE(connection.Execute(QStringLiteral("UPDATE 会员 SET 生日 = ? WHERE id = 1"),
                                    {QStringLiteral("abc")}));
    ASSERT_TRUE(recordset.Open(QStringLiteral("会员")));
    // The text "76.5" reads back unchanged, and "1" reads as the whole number 1.
    EXPECT_EQ(recordset.ReadText(QStringLiteral("消费积分")), QStringLiteral("76.5"));
    EXPECT_EQ(recordset.ReadWhole(QStringLiteral("消费次数")), 1);

    ASSERT_TRUE(
        connection.Execute(QStringLiteral("INSERT INTO 奖品 (奖品名称, 所需积分) VALUES (?, ?)"),
                           {QStringLiteral("雨伞"), QStringLiteral("100")}));
    // 库存数量 is computed in the query from two counters that both default to 0.
    ASSERT_TRUE(
        recordset.Open(QStringLiteral("SELECT 入库数量, 发出数量, 入库数量 - 发出数量 AS 库存数量 "
                                      "FROM 奖品")));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("入库数量")), QStringLiteral("0"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("发出数量")), QStringLiteral("0"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("库存数量")), QStringLiteral("0"));
}

TEST_F(NewDatabase, a_redemption_row_needs_no_key)
{
    // WholeParameter supplies the two whole-number fields; the double 200.0 reads back as the text
    // "200".
    ASSERT_TRUE(connection.Execute(
        QStringLiteral(
            "INSERT INTO 兑奖记录 (会员卡号, 奖品ID, 奖品数量, 发奖时间, 操作员, 折扣积分) "
            "VALUES (?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("0001"), WholeParameter("1"), WholeParameter("2"),
         QDateTime::currentDateTime(), QStringLiteral("管理员"), 200.0}));
    ASSERT_TRUE(recordset.Open(QStringLiteral("兑奖记录")));
    EXPECT_EQ(recordset.RecordCount(), 1);
    EXPECT_EQ(recordset.ReadText(QStringLiteral("折扣积分")), QStringLiteral("200"));
}

TEST_F(NewDatabase, emptying_the_tables_keeps_settings_accounts_and_dining_tables)
{
    // Adds a 商品 row so the later count of 0 shows the DELETE removed it.
    ASSERT_TRUE(connection.Execute(QStringLiteral("INSERT INTO 商品 (商品名称) VALUES ('可乐')")));
    for (const QString &table :
         {QStringLiteral("奖品"), QStringLiteral("兑奖记录"), QStringLiteral("会员"),
          QStringLiteral("酒水账单"), QStringLiteral("商品"), QStringLiteral("账单")}) {
        ASSERT_TRUE(connection.Execute(QStringLiteral("DELETE FROM ") + table));
    }
    ASSERT_TRUE(recordset.Open(QStringLiteral("商品")));
    EXPECT_EQ(recordset.RecordCount(), 0);
    // 桌台 is not in the list and keeps its twelve rows.
    ASSERT_TRUE(recordset.Open(QStringLiteral("桌台")));
    EXPECT_EQ(recordset.RecordCount(), 12);
}

TEST(NewDatabaseFile, creation_fails_when_the_file_exists_and_leaves_it_untouched)
{
    TempRunFolder folder;
    const QString path = folder.File(QStringLiteral("data.mdb"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Any existing content stands at the path before creation is tried.
        file.write("an old file");
    }
    // Creation must refuse an existing file, and the bytes compared below show it was not
    // rewritten.
    EXPECT_FALSE(CreateNewDatabase(path, QStringLiteral("password"), QStringLiteral("admin"),
                                   QStringLiteral("admin123")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("an old file"));
}

TEST(NewDatabaseFile, creation_makes_the_missing_folders)
{
    TempRunFolder folder;
    // Three folders in the path are missing before creation.
    const QString path = folder.File(QStringLiteral("a/b/Data/data.mdb"));
    ASSERT_TRUE(CreateNewDatabase(path, QStringLiteral("password"), QStringLiteral("admin"),
                                  QStringLiteral("admin123")));
    EXPECT_TRUE(QFile::exists(path));
    // No rollback journal is left beside the finished file.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    DatabaseConnection connection;
    EXPECT_TRUE(connection.Connect(path, QStringLiteral("password")));
    // A second creation on the file it just built is refused as well.
    EXPECT_FALSE(CreateNewDatabase(path, QStringLiteral("password"), QStringLiteral("admin"),
                                   QStringLiteral("admin123")));
}

TEST(NewDatabaseFile, creation_without_a_password_fails)
{
    TempRunFolder folder;
    const QString path = folder.File(QStringLiteral("data.mdb"));
    // An empty key fails creation and leaves no file behind.
    EXPECT_FALSE(
        CreateNewDatabase(path, QString(), QStringLiteral("admin"), QStringLiteral("admin123")));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(NewDatabaseFile, the_test_run_folder_creates_the_configured_database)
{
    TempRunFolder folder;
    // CreateDatabase builds the database with the test key and an account named admin.
    const QString path = folder.CreateDatabase();
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, TempRunFolder::TestDatabasePassword()));
    Recordset recordset;
    recordset.Bind(&connection);
    ASSERT_TRUE(recordset.OpenWhere(QStringLiteral("登陆表"), QStringLiteral("用户姓名 = ?"),
                                    {QStringLiteral("admin")}));
    EXPECT_EQ(recordset.RecordCount(), 1);
}

} // namespace

TEST(NewDatabaseFile, a_new_database_is_its_owners_only_and_leaves_nothing_beside_it)
{
    TempRunFolder folder;
    const QString path = folder.File(QStringLiteral("Data/data.mdb"));
    ASSERT_TRUE(CreateNewDatabase(path, QStringLiteral("password"), QStringLiteral("admin"),
                                  QStringLiteral("admin123")));
    // Masking with 0x0FFF drops Qt's Owner flags, which it reports apart from the User ones, so
    // only user read and write may remain.
    EXPECT_EQ(QFile::permissions(path) & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(QFile::permissions(path)
                  & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              0);
    // The Data folder gives group and others neither read nor search rights.
    EXPECT_EQ(QFile::permissions(folder.File(QStringLiteral("Data")))
                  & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
              0);
    // Only data.mdb remains in the folder after a finished build.
    EXPECT_EQ(QDir(folder.File(QStringLiteral("Data"))).entryList(QDir::Files),
              QStringList{QStringLiteral("data.mdb")});
    // A finished build leaves no begin mark.
    EXPECT_FALSE(NewDatabaseBegun(path));
}

TEST(NewDatabaseFile, a_build_cut_short_is_begun_anew_and_a_mark_made_by_the_caller_goes_at_the_end)
{
    TempRunFolder folder;
    const QString path = folder.File(QStringLiteral("Data/data.mdb"));
    // BeginNewDatabase sets a mark that NewDatabaseBegun reports, without creating the database
    // file.
    ASSERT_TRUE(BeginNewDatabase(path));
    EXPECT_TRUE(NewDatabaseBegun(path));
    EXPECT_FALSE(QFile::exists(path));
    {
        // A 4096-byte file named after the path plus ".part" is written while the mark is set.
        QFile part(path + QStringLiteral(".part"));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(QByteArray(4096, 'x'));
    }
    // Creation still succeeds with the mark and that file present, and clears the mark.
    ASSERT_TRUE(CreateNewDatabase(path, QStringLiteral("password"), QStringLiteral("admin"),
                                  QStringLiteral("admin123")));
    EXPECT_FALSE(NewDatabaseBegun(path));
    DatabaseConnection connection;
    EXPECT_TRUE(connection.Connect(path, QStringLiteral("password")));
    // Neither the ".part" file nor any other file is left beside the database.
    EXPECT_EQ(QDir(folder.File(QStringLiteral("Data"))).entryList(QDir::Files),
              QStringList{QStringLiteral("data.mdb")});
}
