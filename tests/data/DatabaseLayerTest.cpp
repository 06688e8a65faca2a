/*
 * Tests the database layer. DatabaseConnection units open encrypted SQLite files by path and
 * password, Recordset binds to a unit to run queries and read fields, and Transaction groups
 * writes. Units on one thread that open the same file share one physical handle and its kept
 * statements, and ClosePhysicalFile ends that handle for every unit on it. The fixture makes a
 * fresh file for each test with a 货品 table, two triggers and an untyped 日志 table, and closes the
 * file's handle in TearDown. Some tests run the sqlite3 or sqlcipher shell, and one reads
 * /proc/self/fd, so they need those tools and a Linux process.
 */
#include "data/Database.h"
#include "data/SqliteAccess.h"

#include "support/QtPrinting.h"
#include "support/TempRunFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty file give
// the same snapshot.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The ASSERT only returns from this helper; the calling test keeps running after a failed open.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A database file of its own, with a small table of every column kind, independent of the
// schema of the data store.
class DatabaseLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a new file. The creator unit goes out of scope at the end of SetUp, and
        // the tests reconnect with their own units.
        path = folder.File(QStringLiteral("Data/layer.db"));
        DatabaseConnection creator;
        ASSERT_TRUE(creator.CreateAndConnect(path, password)) << creator.LastError().toStdString();
        // One column of each kind the tests read: the AUTOINCREMENT key, non-null text, whole and
        // real columns with defaults, nullable text, a local time defaulting to the moment of
        // insertion, and the mixed-case name Mixed with default 'x' for the letter-case test.
        ASSERT_TRUE(creator.Execute(QStringLiteral(
            "CREATE TABLE 货品 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, "
            "名称 TEXT NOT NULL DEFAULT '', 数量 INTEGER NOT NULL DEFAULT 0, "
            "价格 REAL NOT NULL DEFAULT 0, 备注 TEXT, "
            "时间 TEXT NOT NULL DEFAULT (datetime('now', 'localtime')), Mixed TEXT DEFAULT 'x')")));
        // Whole numbers only in 数量, checked after the conversion, as the data store does.
        for (const char *event : {"INSERT", "UPDATE"}) {
            // AFTER triggers see the value once column affinity has converted it. A bound text '7'
            // becomes integer 7 and passes, while 'abc' stays text and aborts the statement, as
            // a_statement_the_database_refuses_fails expects.
            ASSERT_TRUE(creator.Execute(
                QStringLiteral("CREATE TRIGGER 货品_%1 AFTER %1 ON 货品 WHEN typeof(NEW.数量) <> "
                               "'integer' BEGIN SELECT RAISE(ABORT, 'no whole number'); END")
                    .arg(QLatin1String(event))));
        }
        // The single column has no declared type, so each value keeps the storage class it was
        // bound with; parameters_bind_by_their_kind reads those classes back.
        ASSERT_TRUE(creator.Execute(QStringLiteral("CREATE TABLE 日志 (内容)")));
    }

    // Releases the handle even when a test left units connected, so no descriptor on the file
    // outlives the test.
    void TearDown() override { DatabaseConnection::ClosePhysicalFile(path); }

    // Inserts goods named 品1 .. 品count with 数量 1 .. count.
    void InsertGoods(DatabaseConnection &connection, int count)
    {
        // In a fresh table the keys run 1 .. count as well, because AUTOINCREMENT starts at 1.
        for (int i = 1; i <= count; ++i) {
            ASSERT_TRUE(
                connection.Execute(QStringLiteral("INSERT INTO 货品 (名称, 数量) VALUES (?, ?)"),
                                   {QStringLiteral("品%1").arg(i), i}));
        }
    }

    // The value of one column of the row with a given key, read through a fresh unit.
    QString StoredText(const QString &column, qint64 key)
    {
        DatabaseConnection reader;
        EXPECT_TRUE(reader.Connect(path, password));
        Recordset recordset;
        recordset.Bind(&reader);
        EXPECT_TRUE(recordset.Open(
            QStringLiteral("SELECT %1 AS 值 FROM 货品 WHERE 编号 = ?").arg(column), {key}));
        return recordset.ReadText(QStringLiteral("值"));
    }

    TempRunFolder folder;
    QString path;
    const QString password = QStringLiteral("layer-password-1");
};

TEST_F(DatabaseLayer, connects_and_runs_a_statement)
{
    DatabaseConnection connection;
    EXPECT_FALSE(connection.IsOpen());
    ASSERT_TRUE(connection.Connect(path, password));
    EXPECT_TRUE(connection.IsOpen());
    ASSERT_TRUE(connection.Execute(QStringLiteral("INSERT INTO 货品 (名称) VALUES (?)"),
                                   {QStringLiteral("可乐")}));
    // ChangedRows counts the rows of the last statement only. The UPDATE with 编号 > 0 touches the
    // single row, so it gives 1 again.
    EXPECT_EQ(connection.ChangedRows(), 1);
    EXPECT_EQ(connection.LastInsertId(), 1);
    ASSERT_TRUE(connection.Execute(QStringLiteral("UPDATE 货品 SET 数量 = 5 WHERE 编号 > 0")));
    EXPECT_EQ(connection.ChangedRows(), 1);
    connection.Close();
    EXPECT_FALSE(connection.IsOpen());
}

TEST_F(DatabaseLayer, a_wrong_password_fails_and_leaves_the_file_untouched)
{
    const QByteArray before = FileBytes(path);
    // A non-empty snapshot proves the file exists, so the later equality checks real bytes.
    ASSERT_FALSE(before.isEmpty());
    DatabaseConnection connection;
    EXPECT_FALSE(connection.Connect(path, QStringLiteral("not-the-password")));
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_FALSE(connection.Execute(QStringLiteral("SELECT 1")));
    // An empty password is refused as well. The unchanged bytes and the absence of a -journal file
    // show that no write began on the file.
    EXPECT_FALSE(connection.Connect(path, QString()));
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
}

TEST_F(DatabaseLayer, a_wrong_password_fails_even_while_the_file_is_open_with_the_right_one)
{
    DatabaseConnection right;
    ASSERT_TRUE(right.Connect(path, password));
    DatabaseConnection wrong;
    // The second unit must check its key against the file even though the file is already open on
    // this thread with the right one; it cannot simply take over the open handle.
    EXPECT_FALSE(wrong.Connect(path, password + QStringLiteral("x")));
    EXPECT_TRUE(right.IsOpen());
}

TEST_F(DatabaseLayer, a_file_that_is_no_database_fails_and_stays_untouched)
{
    const QString textFile = folder.File(QStringLiteral("text.mdb"));
    const QByteArray text = QByteArray("this is no database at all\r\n").repeated(200);
    WriteBytes(textFile, text);
    DatabaseConnection connection;
    EXPECT_FALSE(connection.Connect(textFile, password));
    EXPECT_EQ(FileBytes(textFile), text);

    const QString emptyFile = folder.File(QStringLiteral("empty.mdb"));
    WriteBytes(emptyFile, {});
    // An empty file would be a new database to SQLite, yet Connect refuses it and writes nothing,
    // so its size stays 0.
    EXPECT_FALSE(connection.Connect(emptyFile, password));
    EXPECT_EQ(QFileInfo(emptyFile).size(), 0);
}

TEST_F(DatabaseLayer, a_plain_unencrypted_database_fails_and_stays_untouched)
{
    const QString plainFile = folder.File(QStringLiteral("plain.db"));
    QProcess shell;
    // Needs the sqlite3 shell on PATH. It makes a plain, unencrypted file, which a keyed Connect
    // must refuse without writing to it.
    shell.start(QStringLiteral("sqlite3"),
                {plainFile, QStringLiteral("CREATE TABLE t (a); INSERT INTO t VALUES (1);")});
    ASSERT_TRUE(shell.waitForFinished(10000));
    ASSERT_EQ(shell.exitCode(), 0);
    const QByteArray before = FileBytes(plainFile);
    ASSERT_FALSE(before.isEmpty());
    DatabaseConnection connection;
    EXPECT_FALSE(connection.Connect(plainFile, password));
    EXPECT_EQ(FileBytes(plainFile), before);
}

TEST_F(DatabaseLayer, a_missing_file_fails_and_is_not_created)
{
    const QString missing = folder.File(QStringLiteral("Data/missing.mdb"));
    DatabaseConnection connection;
    // Connect never creates a file. Only CreateAndConnect does, and an empty path fails too.
    EXPECT_FALSE(connection.Connect(missing, password));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(connection.Connect(QString(), password));
}

TEST_F(DatabaseLayer, a_failed_connect_closes_the_unit)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    // A failed connect drops the connection the unit had, rather than keeping the old one.
    EXPECT_FALSE(connection.Connect(folder.File(QStringLiteral("nothing.mdb")), password));
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_FALSE(connection.Execute(QStringLiteral("SELECT 1")));
}

TEST_F(DatabaseLayer, connecting_an_open_unit_replaces_its_connection)
{
    const QString otherPath = folder.File(QStringLiteral("other.db"));
    DatabaseConnection creator;
    ASSERT_TRUE(creator.CreateAndConnect(otherPath, password));
    ASSERT_TRUE(creator.Execute(QStringLiteral("CREATE TABLE 其它 (a)")));
    creator.Close();

    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    // After the switch, 其它 exists and 日志 does not, which shows the unit now runs on otherPath.
    // Reconnecting to path brings 日志 back.
    ASSERT_TRUE(connection.Connect(otherPath, password));
    EXPECT_TRUE(connection.Execute(QStringLiteral("INSERT INTO 其它 VALUES (1)")));
    EXPECT_FALSE(connection.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('x')")));
    ASSERT_TRUE(connection.Connect(path, password));
    EXPECT_TRUE(connection.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('x')")));
    // otherPath is not covered by TearDown, so its handle is closed here.
    DatabaseConnection::ClosePhysicalFile(otherPath);
}

TEST_F(DatabaseLayer, creating_a_file_that_exists_fails_and_leaves_it_untouched)
{
    const QByteArray before = FileBytes(path);
    DatabaseConnection connection;
    // CreateAndConnect refuses an existing file and leaves the unit closed.
    EXPECT_FALSE(connection.CreateAndConnect(path, password));
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(DatabaseLayer, only_one_statement_runs_at_a_time)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    // Text holding a second statement is refused as a whole. The DROP never runs, so 货品 still
    // opens below, while a single statement with a trailing semicolon is accepted.
    EXPECT_FALSE(
        connection.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('a'); DROP TABLE 货品")));
    EXPECT_TRUE(connection.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('a');")));
    Recordset recordset;
    recordset.Bind(&connection);
    // A bare table name, with no SELECT, opens the whole table.
    EXPECT_TRUE(recordset.Open(QStringLiteral("货品")));
}

TEST_F(DatabaseLayer, a_statement_the_database_refuses_fails)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    // Four kinds of refusal follow: a missing table; the trigger aborting on the text 'abc' in 数量;
    // a placeholder with no parameter given; and a syntax error.
    EXPECT_FALSE(connection.Execute(QStringLiteral("INSERT INTO 没有这张表 VALUES (1)")));
    EXPECT_FALSE(connection.LastError().isEmpty());
    EXPECT_FALSE(connection.Execute(QStringLiteral("INSERT INTO 货品 (数量) VALUES (?)"),
                                    {QStringLiteral("abc")}));
    EXPECT_FALSE(connection.Execute(QStringLiteral("INSERT INTO 货品 (名称) VALUES (?)"), {}));
    EXPECT_FALSE(connection.Execute(QStringLiteral("SELEC nonsense")));
}

TEST_F(DatabaseLayer, texts_round_trip_through_bound_parameters)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    // Quotes, LIKE wildcards, CJK text, injection-looking text, placeholder-like marks and control
    // characters must all reach the database unchanged through binding. The null QString() goes
    // into the NOT NULL column 名称, so it has to be bound as an empty text and not as NULL.
    const QStringList texts{QStringLiteral("it's \"quoted\" ''"),
                            QStringLiteral("100%"),
                            QStringLiteral("a_b"),
                            QStringLiteral("中文名称：鲜榨果汁（大）"),
                            QString(),
                            QStringLiteral("'); DROP TABLE 货品; --"),
                            QStringLiteral("[方括号] `反引号` ?1 :name @x $y"),
                            QStringLiteral("line\r\nbreak\ttab")};
    for (const QString &text : texts) {
        ASSERT_TRUE(
            connection.Execute(QStringLiteral("INSERT INTO 货品 (名称) VALUES (?)"), {text}))
            << connection.LastError().toStdString();
    }
    Recordset recordset;
    recordset.Bind(&connection);
    ASSERT_TRUE(recordset.Open(QStringLiteral("货品")));
    // The whole table comes back in key order, which is insertion order here, so each row lines up
    // with its text.
    ASSERT_EQ(recordset.RecordCount(), texts.size());
    for (const QString &text : texts) {
        ASSERT_FALSE(recordset.EndOfData());
        EXPECT_EQ(recordset.ReadText(QStringLiteral("名称")), text);
        recordset.Next();
    }
    EXPECT_TRUE(recordset.EndOfData());

    // Each text finds exactly its own row when it is bound into a comparison.
    for (const QString &text : texts) {
        // The empty text finds its row with 名称 = ?, which holds only because it was stored as ''
        // and not NULL.
        ASSERT_TRUE(recordset.Open(QStringLiteral("SELECT * FROM 货品 WHERE 名称 = ?"), {text}));
        EXPECT_EQ(recordset.RecordCount(), 1) << text.toStdString();
        EXPECT_EQ(recordset.ReadText(QStringLiteral("名称")), text);
    }
    // "%" and "_" in a bound LIKE pattern are wildcards only where the caller puts them.
    ASSERT_TRUE(recordset.Open(QStringLiteral("SELECT * FROM 货品 WHERE 名称 LIKE ?"),
                               {QStringLiteral("%鲜榨%")}));
    // Only the row with 鲜榨 matches. The % and _ inside the stored texts "100%" and "a_b" are plain
    // characters, not part of the pattern.
    EXPECT_EQ(recordset.RecordCount(), 1);
    // Execute also accepts a SELECT and discards its rows.
    ASSERT_TRUE(connection.Execute(QStringLiteral("SELECT count(*) FROM 货品")));
}

TEST_F(DatabaseLayer, record_counts_are_exact)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    InsertGoods(connection, 37);
    Recordset recordset;
    recordset.Bind(&connection);
    ASSERT_TRUE(recordset.Open(QStringLiteral("货品")));
    EXPECT_EQ(recordset.RecordCount(), 37);
    // Of 数量 1 .. 37, the values 31 .. 37 are above 30, so 7 rows. OpenWhere takes a table and a
    // condition and gives the 5 rows 1 .. 5.
    ASSERT_TRUE(recordset.Open(QStringLiteral("SELECT * FROM 货品 WHERE 数量 > ?"), {30}));
    EXPECT_EQ(recordset.RecordCount(), 7);
    ASSERT_TRUE(recordset.OpenWhere(QStringLiteral("货品"), QStringLiteral("数量 <= ?"), {5}));
    EXPECT_EQ(recordset.RecordCount(), 5);
    ASSERT_TRUE(recordset.Open(QStringLiteral("SELECT * FROM 货品 WHERE 数量 > 100")));
    EXPECT_EQ(recordset.RecordCount(), 0);
    // An empty result sits at end of data, and First reports that there is no row.
    EXPECT_TRUE(recordset.EndOfData());
    EXPECT_FALSE(recordset.First());
    ASSERT_TRUE(recordset.Open(QStringLiteral("SELECT count(*) AS 行数 FROM 货品")));
    EXPECT_EQ(recordset.ReadWhole(QStringLiteral("行数")), 37);
    recordset.Close();
    // Close resets the count and the position, as if the recordset had never opened.
    EXPECT_EQ(recordset.RecordCount(), 0);
    EXPECT_TRUE(recordset.EndOfData());
}

TEST_F(DatabaseLayer, a_table_opens_whole_in_key_order_with_leading_blanks_ignored)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    InsertGoods(connection, 3);
    ASSERT_TRUE(connection.Execute(QStringLiteral("DELETE FROM 货品 WHERE 编号 = 2")));
    // AUTOINCREMENT never reuses the deleted key 2, so the new row gets 4 and the keys read 1, 3,
    // 4.
    InsertGoods(connection, 1);
    Recordset recordset;
    recordset.Bind(&connection);
    // Leading or trailing blanks, a tab, and square brackets around the name all open the same
    // table.
    for (const QString &name : {QStringLiteral("   货品"), QStringLiteral("货品  "),
                                QStringLiteral("[货品]"), QStringLiteral("\t货品")}) {
        ASSERT_TRUE(recordset.Open(name)) << name.toStdString();
        // The columns come back in their declared order.
        EXPECT_EQ(
            recordset.ColumnNames(),
            QStringList({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("数量"),
                         QStringLiteral("价格"), QStringLiteral("备注"), QStringLiteral("时间"),
                         QStringLiteral("Mixed")}));
        QStringList keys;
        for (recordset.First(); !recordset.EndOfData(); recordset.Next())
            keys.append(recordset.ReadText(QStringLiteral("编号")));
        EXPECT_EQ(keys,
                  QStringList({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));
    }
    // A failed open leaves the recordset at end of data. An empty name fails too.
    EXPECT_FALSE(recordset.Open(QStringLiteral("没有这张表")));
    EXPECT_TRUE(recordset.EndOfData());
    EXPECT_FALSE(recordset.Open(QString()));
}

TEST_F(DatabaseLayer, moves_report_the_rows)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    InsertGoods(connection, 3);
    Recordset recordset;
    recordset.Bind(&connection);
    // Open places the recordset on the first row.
    ASSERT_TRUE(recordset.Open(QStringLiteral("货品")));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("名称")), QStringLiteral("品1"));
    EXPECT_TRUE(recordset.Last());
    EXPECT_EQ(recordset.ReadText(QStringLiteral("名称")), QStringLiteral("品3"));
    // Next past the last row returns false and leaves the recordset at end of data. There ReadText
    // gives an empty text, and a further Next stays false.
    EXPECT_FALSE(recordset.Next());
    EXPECT_TRUE(recordset.EndOfData());
    EXPECT_EQ(recordset.ReadText(QStringLiteral("名称")), QString());
    EXPECT_FALSE(recordset.Next());
    EXPECT_TRUE(recordset.First());
    // First returns to row 1, so Next from there reaches 品2.
    EXPECT_TRUE(recordset.Next());
    EXPECT_EQ(recordset.ReadText(QStringLiteral("名称")), QStringLiteral("品2"));
}

TEST_F(DatabaseLayer, fields_read_as_text_whole_real_and_date_time)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    ASSERT_TRUE(connection.Execute(
        QStringLiteral("INSERT INTO 货品 (名称, 数量, 价格, 备注, 时间) VALUES (?, ?, ?, ?, ?)"),
        {QStringLiteral("12.5"), 7, 0.1 + 0.2, QVariant(QMetaType(QMetaType::QString)),
         QDateTime(QDate(2024, 3, 5), QTime(9, 7, 0))}));
    ASSERT_TRUE(
        connection.Execute(QStringLiteral("INSERT INTO 货品 (名称, 数量, 价格) VALUES (?, ?, ?)"),
                           {QStringLiteral("abc"), -3, 12.0}));
    Recordset recordset;
    recordset.Bind(&connection);
    ASSERT_TRUE(recordset.Open(QStringLiteral("货品")));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("编号")), QStringLiteral("1"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("数量")), QStringLiteral("7"));
    // As text, the real 0.1 + 0.2 reads "0.3", while ReadReal below still gives the exact double.
    EXPECT_EQ(recordset.ReadText(QStringLiteral("价格")), QStringLiteral("0.3"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("备注")), QString());
    EXPECT_EQ(recordset.ReadText(QStringLiteral("时间")), QStringLiteral("2024-03-05 09:07:00"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("没有的列")), QString());
    // The text "12.5" reads as 12 whole and 12.5 real, and a NULL reads 0 whole.
    EXPECT_EQ(recordset.ReadWhole(QStringLiteral("名称")), 12);
    EXPECT_DOUBLE_EQ(recordset.ReadReal(QStringLiteral("名称")), 12.5);
    EXPECT_EQ(recordset.ReadWhole(QStringLiteral("数量")), 7);
    EXPECT_DOUBLE_EQ(recordset.ReadReal(QStringLiteral("价格")), 0.1 + 0.2);
    EXPECT_EQ(recordset.ReadWhole(QStringLiteral("备注")), 0);
    const auto moment = recordset.ReadDateTime(QStringLiteral("时间"));
    ASSERT_TRUE(moment.has_value());
    EXPECT_EQ(*moment, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 0)));
    // ReadDateTime gives no value for a text that is no date, for NULL, or for an integer.
    EXPECT_FALSE(recordset.ReadDateTime(QStringLiteral("名称")).has_value());
    EXPECT_FALSE(recordset.ReadDateTime(QStringLiteral("备注")).has_value());
    EXPECT_FALSE(recordset.ReadDateTime(QStringLiteral("数量")).has_value());

    ASSERT_TRUE(recordset.Next());
    // The real 12.0 reads as "12", with no fraction.
    EXPECT_EQ(recordset.ReadText(QStringLiteral("价格")), QStringLiteral("12"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("数量")), QStringLiteral("-3"));
    // A text with no leading number, "abc", reads 0 both whole and real.
    EXPECT_EQ(recordset.ReadWhole(QStringLiteral("名称")), 0);
    EXPECT_DOUBLE_EQ(recordset.ReadReal(QStringLiteral("名称")), 0);
    // The default of 时间 is the local time of insertion, in the stored form.
    const auto inserted = recordset.ReadDateTime(QStringLiteral("时间"));
    ASSERT_TRUE(inserted.has_value());
    // The default is taken at insertion, so it lies within a few seconds of the current local
    // time.
    EXPECT_LE(qAbs(inserted->secsTo(QDateTime::currentDateTime())), 5);
}

TEST_F(DatabaseLayer, column_names_match_in_any_letter_case)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    InsertGoods(connection, 1);
    Recordset recordset;
    recordset.Bind(&connection);
    ASSERT_TRUE(recordset.Open(QStringLiteral("货品")));
    // Lookup ignores letter case, so mixed and MIXED both find the column Mixed.
    EXPECT_EQ(recordset.ReadText(QStringLiteral("mixed")), QStringLiteral("x"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("MIXED")), QStringLiteral("x"));

    // Of two names that differ in case only, the first one answers, even to the other spelling.
    ASSERT_TRUE(recordset.Open(QStringLiteral("SELECT 1 AS ab, 2 AS AB, 3 AS abc")));
    // Of ab and AB, the first, ab, answers the spelling AB and gives 1. The longer name abc is
    // still found on its own.
    EXPECT_EQ(recordset.ReadText(QStringLiteral("AB")), QStringLiteral("1"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("aBc")), QStringLiteral("3"));
}

TEST_F(DatabaseLayer, parameters_bind_by_their_kind)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    // Each bound kind keeps its storage class in the untyped column. The bool becomes integer 1, 1
    // << 40 stays an integer (1099511627776), the QString-typed null becomes NULL, the QDate
    // becomes text with a 00:00:00 time, and the float becomes a real read as "0.1".
    ASSERT_TRUE(connection.Execute(QStringLiteral("INSERT INTO 日志 VALUES (?)"), {true}));
    ASSERT_TRUE(
        connection.Execute(QStringLiteral("INSERT INTO 日志 VALUES (?)"), {qint64(1) << 40}));
    ASSERT_TRUE(connection.Execute(QStringLiteral("INSERT INTO 日志 VALUES (?)"), {2.5}));
    ASSERT_TRUE(connection.Execute(QStringLiteral("INSERT INTO 日志 VALUES (?)"),
                                   {QVariant(QMetaType(QMetaType::QString))}));
    ASSERT_TRUE(
        connection.Execute(QStringLiteral("INSERT INTO 日志 VALUES (?)"), {QDate(2024, 12, 31)}));
    ASSERT_TRUE(connection.Execute(QStringLiteral("INSERT INTO 日志 VALUES (?)"), {0.1f}));
    // An invalid QVariant and a QStringList have no kind to bind. These statements fail and insert
    // nothing, so only six rows follow.
    EXPECT_FALSE(connection.Execute(QStringLiteral("INSERT INTO 日志 VALUES (?)"), {QVariant()}));
    EXPECT_FALSE(connection.Execute(QStringLiteral("INSERT INTO 日志 VALUES (?)"),
                                    {QVariant::fromValue(QStringList{QStringLiteral("a")})}));

    Recordset recordset;
    recordset.Bind(&connection);
    ASSERT_TRUE(recordset.Open(
        QStringLiteral("SELECT typeof(内容) AS 种类, 内容 FROM 日志 ORDER BY rowid")));
    QStringList kinds;
    QStringList texts;
    for (; !recordset.EndOfData(); recordset.Next()) {
        kinds.append(recordset.ReadText(QStringLiteral("种类")));
        texts.append(recordset.ReadText(QStringLiteral("内容")));
    }
    EXPECT_EQ(
        kinds,
        QStringList({QStringLiteral("integer"), QStringLiteral("integer"), QStringLiteral("real"),
                     QStringLiteral("null"), QStringLiteral("text"), QStringLiteral("real")}));
    EXPECT_EQ(
        texts,
        QStringList({QStringLiteral("1"), QStringLiteral("1099511627776"), QStringLiteral("2.5"),
                     QString(), QStringLiteral("2024-12-31 00:00:00"), QStringLiteral("0.1")}));
}

TEST_F(DatabaseLayer, a_whole_parameter_from_a_text_that_is_no_whole_number_fails_the_statement)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    InsertGoods(connection, 10);
    const QString update = QStringLiteral("UPDATE 货品 SET 名称 = ? WHERE 编号 = ?");
    // WholeParameter turns text into a qint64 variant, or into an invalid one for an empty text,
    // letters, a fraction or mixed digits. An invalid parameter fails Execute, as the invalid
    // QVariant does in parameters_bind_by_their_kind.
    EXPECT_FALSE(connection.Execute(update, {QStringLiteral("改"), WholeParameter(QString())}));
    EXPECT_FALSE(
        connection.Execute(update, {QStringLiteral("改"), WholeParameter(QStringLiteral("abc"))}));
    EXPECT_FALSE(
        connection.Execute(update, {QStringLiteral("改"), WholeParameter(QStringLiteral("1.5"))}));
    EXPECT_FALSE(
        connection.Execute(update, {QStringLiteral("改"), WholeParameter(QStringLiteral("01A3"))}));
    // "010" is read as decimal 10, not octal, so row 10 changes.
    ASSERT_TRUE(
        connection.Execute(update, {QStringLiteral("改"), WholeParameter(QStringLiteral("010"))}));
    EXPECT_EQ(connection.ChangedRows(), 1);
    EXPECT_EQ(StoredText(QStringLiteral("名称"), 10), QStringLiteral("改"));
    // Blanks around the digits are ignored, so " 3 " gives 3.
    ASSERT_TRUE(
        connection.Execute(update, {QStringLiteral("改"), WholeParameter(QStringLiteral(" 3 "))}));
    EXPECT_EQ(connection.ChangedRows(), 1);

    EXPECT_EQ(WholeParameter(QStringLiteral("-3")), QVariant(qint64(-3)));
    // Twenty nines overflow qint64 and give an invalid variant rather than a wrapped number.
    EXPECT_FALSE(WholeParameter(QStringLiteral("99999999999999999999")).isValid());
}

TEST_F(DatabaseLayer, a_closed_unit_fails_while_another_on_the_same_file_works)
{
    DatabaseConnection first;
    DatabaseConnection second;
    ASSERT_TRUE(first.Connect(path, password));
    ASSERT_TRUE(second.Connect(path, password));
    Recordset recordset;
    recordset.Bind(&first);
    ASSERT_TRUE(recordset.Open(QStringLiteral("货品")));

    first.Close();
    EXPECT_FALSE(first.IsOpen());
    EXPECT_FALSE(first.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('x')")));
    // A recordset bound to a closed unit fails to open and stays at end of data, while the second
    // unit on the same file goes on working.
    EXPECT_FALSE(recordset.Open(QStringLiteral("货品")));
    EXPECT_TRUE(recordset.EndOfData());

    EXPECT_TRUE(second.IsOpen());
    EXPECT_TRUE(second.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('y')")));

    ASSERT_TRUE(first.Connect(path, password));
    EXPECT_TRUE(first.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('z')")));
    ASSERT_TRUE(recordset.Open(QStringLiteral("日志")));
    // Only 'y' and 'z' were written, because the insert on the closed unit failed.
    EXPECT_EQ(recordset.RecordCount(), 2);
}

TEST_F(DatabaseLayer, closing_the_physical_file_closes_every_unit_on_it)
{
    DatabaseConnection first;
    DatabaseConnection second;
    ASSERT_TRUE(first.Connect(path, password));
    ASSERT_TRUE(second.Connect(path, password));
    // This closes the shared handle, so every unit on it reports closed and refuses statements
    // until it connects again.
    DatabaseConnection::ClosePhysicalFile(path);
    EXPECT_FALSE(first.IsOpen());
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(second.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('x')")));

    // The file can now be replaced, and a connect opens the new one.
    const QString replacement = folder.File(QStringLiteral("replacement.db"));
    {
        DatabaseConnection creator;
        ASSERT_TRUE(creator.CreateAndConnect(replacement, password));
        ASSERT_TRUE(creator.Execute(QStringLiteral("CREATE TABLE 新表 (a)")));
    }
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(replacement, path));
    ASSERT_TRUE(first.Connect(path, password));
    EXPECT_TRUE(first.Execute(QStringLiteral("INSERT INTO 新表 VALUES (1)")));
    // The reconnected unit sees the replacement file, which has 新表 but no 日志.
    EXPECT_FALSE(first.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('x')")));
}

TEST_F(DatabaseLayer, a_file_replaced_without_closing_is_opened_anew)
{
    DatabaseConnection holder;
    ASSERT_TRUE(holder.Connect(path, password));
    const QString replacement = folder.File(QStringLiteral("replacement.db"));
    {
        DatabaseConnection creator;
        ASSERT_TRUE(creator.CreateAndConnect(replacement, password));
        ASSERT_TRUE(creator.Execute(QStringLiteral("CREATE TABLE 新表 (a)")));
    }
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(replacement, path));
    DatabaseConnection connection;
    // The old file was removed and renamed over while holder still had it open. A new Connect must
    // still open the new file rather than the old handle.
    ASSERT_TRUE(connection.Connect(path, password));
    EXPECT_TRUE(connection.Execute(QStringLiteral("INSERT INTO 新表 VALUES (1)")));
    // The unit that had the old file open reconnects to the new one too.
    ASSERT_TRUE(holder.Connect(path, password));
    EXPECT_TRUE(holder.Execute(QStringLiteral("INSERT INTO 新表 VALUES (2)")));
    EXPECT_FALSE(holder.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('x')")));
}

// How many of this process's open files are the file at path.
int OpenHandlesOf(const QString &path)
{
    // Reads the descriptor links of /proc/self/fd, so it works only on Linux. Each link whose
    // target equals the canonical path counts as one open handle.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    QDirIterator descriptors(QStringLiteral("/proc/self/fd"), QDir::Files | QDir::System);
    while (descriptors.hasNext()) {
        if (QFileInfo(descriptors.next()).symLinkTarget() == target)
            ++count;
    }
    return count;
}

TEST_F(DatabaseLayer, statements_kept_for_the_next_run_end_with_the_handle)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    InsertGoods(connection, 3);
    Recordset recordset;
    recordset.Bind(&connection);
    ASSERT_TRUE(recordset.Open(QStringLiteral("货品")));
    ASSERT_TRUE(recordset.Open(QStringLiteral("SELECT 名称 FROM 货品 WHERE 数量 > ?"), {1}));
    EXPECT_EQ(recordset.RecordCount(), 2);
    recordset.Close();
    // The recordset is closed, yet the connected unit still holds the handle, with its statements
    // kept for reuse.
    ASSERT_GT(OpenHandlesOf(path), 0);

    // Closing the file finalizes the kept statements: no descriptor stays open on it.
    DatabaseConnection::ClosePhysicalFile(path);
    EXPECT_EQ(OpenHandlesOf(path), 0);

    // The same statement texts on a new file of another shape run against that file.
    const QString replacement = folder.File(QStringLiteral("replacement.db"));
    {
        DatabaseConnection creator;
        ASSERT_TRUE(creator.CreateAndConnect(replacement, password));
        ASSERT_TRUE(creator.Execute(
            QStringLiteral("CREATE TABLE 货品 (数量 INTEGER, 名称 TEXT, 其他 TEXT)")));
        ASSERT_TRUE(creator.Execute(QStringLiteral("INSERT INTO 货品 VALUES (5, '新', 'y')")));
    }
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(replacement, path));
    // The same SQL texts are prepared again against the new file, where column order and content
    // differ. Only the row with 数量 5 passes > 1.
    ASSERT_TRUE(connection.Connect(path, password));
    ASSERT_TRUE(recordset.Open(QStringLiteral("SELECT 名称 FROM 货品 WHERE 数量 > ?"), {1}));
    EXPECT_EQ(recordset.RecordCount(), 1);
    EXPECT_EQ(recordset.ReadText(QStringLiteral("名称")), QStringLiteral("新"));
    ASSERT_TRUE(recordset.Open(QStringLiteral("货品")));
    EXPECT_EQ(
        recordset.ColumnNames(),
        (QStringList{QStringLiteral("数量"), QStringLiteral("名称"), QStringLiteral("其他")}));
    // Closing the last unit closes the file.
    recordset.Close();
    connection.Close();
    EXPECT_EQ(OpenHandlesOf(path), 0);
}

TEST_F(DatabaseLayer, a_kept_statement_follows_a_change_of_the_schema)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    InsertGoods(connection, 2);
    Recordset recordset;
    recordset.Bind(&connection);
    ASSERT_TRUE(recordset.Open(QStringLiteral("货品")));
    // The column count is taken before the schema change so the reopened table can be compared
    // with it.
    const int columns = int(recordset.ColumnNames().size());

    ASSERT_TRUE(connection.Execute(QStringLiteral("ALTER TABLE 货品 ADD COLUMN 新列 TEXT")));
    ASSERT_TRUE(connection.Execute(QStringLiteral("UPDATE 货品 SET 新列 = 'n' WHERE 编号 = 2")));
    ASSERT_TRUE(recordset.Open(QStringLiteral("货品")));
    // The kept table statement picks up the added column, which comes last.
    EXPECT_EQ(recordset.ColumnNames().size(), columns + 1);
    EXPECT_EQ(recordset.ColumnNames().last(), QStringLiteral("新列"));
    // Row 2 is the one whose 新列 was set.
    ASSERT_TRUE(recordset.Next());
    EXPECT_EQ(recordset.ReadText(QStringLiteral("新列")), QStringLiteral("n"));
}

TEST_F(DatabaseLayer, a_query_runs_again_inside_its_own_rows_and_holds_no_lock_after)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    InsertGoods(connection, 3);
    const QString query = QStringLiteral("SELECT 名称 FROM 货品 WHERE 数量 >= ? ORDER BY 编号");
    QStringList seen;
    // The same query text runs inside its own callback, so the layer cannot reuse a statement that
    // is still stepping. Outer rows 数量 >= 2 are 品2 and 品3, and for each the inner rows 数量 >= 3
    // give only 品3.
    ASSERT_TRUE(connection.ForEachRow(query, {2}, [&](const RawRow &outer) {
        // Text gives the raw UTF-8 bytes of a column, String the decoded QString.
        const QString name = QString::fromUtf8(outer.Text(0));
        EXPECT_TRUE(connection.ForEachRow(query, {3}, [&](const RawRow &inner) {
            seen << name + QStringLiteral("/") + inner.String(0);
            return true;
        }));
        return true;
    }));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("品2/品3"), QStringLiteral("品3/品3")}));

    // Stopped after its first row, the query lets another process write at once.
    EXPECT_FALSE(connection.ForEachRow(query, {1}, [](const RawRow &) { return false; }));
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {path});
    ASSERT_TRUE(shell.waitForStarted(10000));
    // With busy_timeout 0, the DELETE in the sqlcipher shell succeeds only if the stopped query
    // left no read lock on the file.
    shell.write(QStringLiteral("PRAGMA key = '%1';\nPRAGMA busy_timeout = 0;\nDELETE FROM "
                               "货品;\n.quit\n")
                    .arg(password)
                    .toUtf8());
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished(20000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    seen.clear();
    ASSERT_TRUE(connection.ForEachRow(query, {1}, [&](const RawRow &row) {
        seen << row.String(0);
        return true;
    }));
    // The shell's DELETE emptied the table, so the next run finds no rows.
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(DatabaseLayer, a_handle_keeps_a_bounded_number_of_statements)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    {
        // Each iteration has its own statement text, 3 × keptStatementLimit in all, so the kept
        // statements would exceed the limit unless the handle drops some.
        DatabaseConnection::Transaction transaction(connection);
        for (int i = 0; i < 3 * PhysicalDatabase::keptStatementLimit; ++i) {
            ASSERT_TRUE(connection.Execute(QStringLiteral("INSERT INTO 日志 VALUES (%1)").arg(i)));
        }
        ASSERT_TRUE(transaction.Commit());
    }
    DatabaseConnection other;
    ASSERT_TRUE(other.Connect(path, password));
    Recordset recordset;
    recordset.Bind(&other);
    ASSERT_TRUE(recordset.Open(QStringLiteral("SELECT count(*) AS n FROM 日志")));
    // The second unit reads the committed rows through the shared handle.
    EXPECT_EQ(recordset.ReadWhole(QStringLiteral("n")), 3 * PhysicalDatabase::keptStatementLimit);
    // Both units share the handle and its kept statements.
    int kept = -1;
    {
        // The registry is read under its mutex. Entries are weak; expired entries and entries with
        // no open db are skipped, so kept comes from a live handle.
        const std::lock_guard lock(sqliteaccess::RegistryMutex());
        for (const auto &entry : sqliteaccess::Registry()) {
            if (const auto physical = entry.lock(); physical && physical->db)
                kept = physical->KeptStatementCount();
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_LE(kept, PhysicalDatabase::keptStatementLimit);
}

TEST_F(DatabaseLayer, reconnecting_to_an_open_file_reuses_its_handle)
{
    // Deriving the key takes a noticeable time at every real open; a reconnect of the
    // shared units (every window creation, every minute) must not pay it.
    DatabaseConnection holder;
    ASSERT_TRUE(holder.Connect(path, password));
    DatabaseConnection unit;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(unit.Connect(path, password));
    // 200 reconnects in under 2 seconds is the bound that proves the held file's handle is reused.
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_TRUE(unit.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('x')")));
}

TEST_F(DatabaseLayer, a_rollback_undoes_the_writes_of_every_unit_on_the_file)
{
    DatabaseConnection tables;
    DatabaseConnection members;
    DatabaseConnection general;
    ASSERT_TRUE(tables.Connect(path, password));
    ASSERT_TRUE(members.Connect(path, password));
    ASSERT_TRUE(general.Connect(path, password));
    InsertGoods(general, 2);
    Recordset recordset;
    recordset.Bind(&general);
    {
        // The transaction is begun on one unit but covers the writes of all three, because they
        // share the handle.
        DatabaseConnection::Transaction transaction(tables);
        ASSERT_TRUE(transaction.IsActive());
        ASSERT_TRUE(tables.Execute(QStringLiteral("UPDATE 货品 SET 名称 = '桌' WHERE 编号 = 1")));
        ASSERT_TRUE(members.Execute(QStringLiteral("UPDATE 货品 SET 数量 = 99 WHERE 编号 = 2")));
        ASSERT_TRUE(general.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('账单')")));
        ASSERT_TRUE(general.Execute(QStringLiteral("UPDATE 货品 SET 价格 = 9.5 WHERE 编号 = 1")));
        // Every unit sees the writes of the others inside the transaction.
        ASSERT_TRUE(recordset.Open(QStringLiteral("SELECT * FROM 货品 WHERE 数量 = 99")));
        EXPECT_EQ(recordset.RecordCount(), 1);
        {
            // A transaction begun on another unit joins the open one.
            DatabaseConnection::Transaction inner(members);
            ASSERT_TRUE(inner.IsActive());
            ASSERT_TRUE(members.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('内层')")));
            // The inner commit only ends the joined part; the outer transaction still decides.
            ASSERT_TRUE(inner.Commit());
        }
    }
    // The outer transaction ended without Commit, so every write is undone: name 品1, price 0, 数量 2
    // and an empty 日志, including the inner 内层.
    ASSERT_TRUE(recordset.Open(QStringLiteral("货品")));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("名称")), QStringLiteral("品1"));
    EXPECT_EQ(recordset.ReadText(QStringLiteral("价格")), QStringLiteral("0"));
    ASSERT_TRUE(recordset.Next());
    EXPECT_EQ(recordset.ReadText(QStringLiteral("数量")), QStringLiteral("2"));
    ASSERT_TRUE(recordset.Open(QStringLiteral("日志")));
    EXPECT_EQ(recordset.RecordCount(), 0);
}

// A unit connected on a worker (the start-up check, the owner report) shares no handle with
// the UI thread's units: it neither joins their transaction nor sees its writes, its own
// transaction is no savepoint of theirs, and closing the file here leaves its handle alone.
TEST_F(DatabaseLayer, a_unit_of_another_thread_has_a_handle_of_its_own)
{
    DatabaseConnection general;
    ASSERT_TRUE(general.Connect(path, password));
    InsertGoods(general, 1);
    DatabaseConnection::Transaction transaction(general);
    ASSERT_TRUE(transaction.IsActive());
    ASSERT_TRUE(general.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('未提交')")));

    int seenByWorker = -1;
    bool readAfterClose = false;
    // The worker's own handle cannot see the uncommitted row, so it counts 0 rows in 日志.
    std::thread worker([&] {
        DatabaseConnection own;
        if (!own.Connect(path, password))
            return;
        Recordset rows;
        rows.Bind(&own);
        if (rows.Open(QStringLiteral("日志")))
            seenByWorker = rows.RecordCount();
        rows.Close();
        DatabaseConnection::ClosePhysicalFile(path); // the worker's own handle only
        // After the worker closes its handle, its unit is closed and its recordset cannot open.
        readAfterClose = own.IsOpen() && rows.Open(QStringLiteral("货品"));
    });
    worker.join();
    EXPECT_EQ(seenByWorker, 0) << "the worker sees no write of the open transaction";
    EXPECT_FALSE(readAfterClose) << "the worker closes its own handle";
    // The UI thread's handle was left alone by the worker's close.
    ASSERT_TRUE(general.IsOpen());
    // The commit makes 未提交 durable, which the later worker counts as 1 through its own handle.
    ASSERT_TRUE(transaction.Commit());

    int seenAfterCommit = -1;
    std::thread later([&] {
        DatabaseConnection own;
        Recordset rows;
        rows.Bind(&own);
        if (own.Connect(path, password) && rows.Open(QStringLiteral("日志")))
            seenAfterCommit = rows.RecordCount();
    });
    // Closed here, the UI thread's handle goes; the worker's is its own.
    DatabaseConnection::ClosePhysicalFile(path);
    later.join();
    EXPECT_EQ(seenAfterCommit, 1);
    // The close on this thread ended general's handle, while the worker's read ran on a handle of
    // its own.
    EXPECT_FALSE(general.IsOpen());
}

TEST_F(DatabaseLayer, a_committed_transaction_keeps_the_writes)
{
    DatabaseConnection first;
    DatabaseConnection second;
    ASSERT_TRUE(first.Connect(path, password));
    ASSERT_TRUE(second.Connect(path, password));
    {
        DatabaseConnection::Transaction transaction(first);
        ASSERT_TRUE(transaction.IsActive());
        ASSERT_TRUE(first.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('一')")));
        ASSERT_TRUE(second.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('二')")));
        {
            DatabaseConnection::Transaction inner(second);
            // The inner transaction goes out of scope without Commit, which undoes only 撤.
            ASSERT_TRUE(second.Execute(QStringLiteral("INSERT INTO 日志 VALUES ('撤')")));
            // Not committed: only the inner writes go.
        }
        ASSERT_TRUE(transaction.Commit());
        EXPECT_FALSE(transaction.IsActive());
        // A committed transaction is no longer active, and a second Commit fails.
        EXPECT_FALSE(transaction.Commit());
    }
    // Closing the handle first makes the reader open the file anew, so it sees what actually
    // reached the file: 一 and 二.
    DatabaseConnection::ClosePhysicalFile(path);
    DatabaseConnection reader;
    ASSERT_TRUE(reader.Connect(path, password));
    Recordset recordset;
    recordset.Bind(&reader);
    ASSERT_TRUE(recordset.Open(QStringLiteral("日志")));
    EXPECT_EQ(recordset.RecordCount(), 2);
}

TEST_F(DatabaseLayer, a_transaction_on_a_closed_unit_is_not_active)
{
    DatabaseConnection connection;
    // A transaction on a unit that never connected never begins, and its Commit fails.
    DatabaseConnection::Transaction transaction(connection);
    EXPECT_FALSE(transaction.IsActive());
    EXPECT_FALSE(transaction.Commit());
}

TEST_F(DatabaseLayer, an_open_recordset_holds_no_lock_against_another_process)
{
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(path, password));
    InsertGoods(connection, 3);
    Recordset recordset;
    recordset.Bind(&connection);
    ASSERT_TRUE(recordset.Open(QStringLiteral("货品")));
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {path});
    ASSERT_TRUE(shell.waitForStarted(10000));
    shell.write(
        QStringLiteral("PRAGMA key = '%1';\nDELETE FROM 货品;\n.quit\n").arg(password).toUtf8());
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished(20000));
    EXPECT_EQ(shell.exitCode(), 0);
    // Open read all the rows at once and holds no lock, so the shell's DELETE succeeds while the
    // recordset still counts its 3 rows. Only a new Open shows 0.
    EXPECT_EQ(recordset.RecordCount(), 3);
    ASSERT_TRUE(recordset.Open(QStringLiteral("货品")));
    EXPECT_EQ(recordset.RecordCount(), 0);
}

TEST_F(DatabaseLayer, a_recordset_outliving_its_connection_fails_quietly)
{
    Recordset recordset;
    {
        DatabaseConnection connection;
        ASSERT_TRUE(connection.Connect(path, password));
        InsertGoods(connection, 1);
        recordset.Bind(&connection);
        ASSERT_TRUE(recordset.Open(QStringLiteral("货品")));
    }
    // The connection that the recordset was bound to is gone, so Open fails instead of using it.
    EXPECT_FALSE(recordset.Open(QStringLiteral("货品")));
    Recordset unbound;
    EXPECT_FALSE(unbound.Open(QStringLiteral("货品")));
    // A recordset never bound fails to open and stays at end of data.
    EXPECT_TRUE(unbound.EndOfData());
}

} // namespace
