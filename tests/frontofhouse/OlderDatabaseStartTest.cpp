/*
 * Builds a database shaped like an older version: a scaled restaurant's year of trade with the
 * search indexes dropped. It then checks that starting the login window adds the indexes back and
 * changes no row. Read takes a snapshot through its own connection before and after, so the two
 * can be compared.
 */
#include "LoginWindowFixture.h"

#include "support/YearOfTradeFile.h"

#include "data/SearchIndexes.h"

namespace {

const QStringList tables
    = {"登陆表", "设置", "桌台", "账单", "酒水账单", "商品", "会员", "奖品", "兑奖记录"};

// Every row of every table, and the names of the indexes of ours.
struct Contents
{
    QStringList rows;
    QStringList indexes;
};

// Each row becomes "table|cell|cell…", in rowid order, so two snapshots compare row for row.
Contents Read(const QString &path)
{
    Contents contents;
    DatabaseConnection connection;
    EXPECT_TRUE(connection.Connect(path, configuration.databasePassword));
    Recordset rows;
    rows.Bind(&connection);
    for (const QString &table : tables) {
        EXPECT_TRUE(
            rows.Open(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid")))
            << table.toStdString();
        for (; !rows.EndOfData(); rows.Next()) {
            QStringList cells{table};
            for (const QString &column : rows.ColumnNames())
                cells << rows.ReadText(column);
            contents.rows << cells.join(QLatin1Char('|'));
        }
    }
    // Only indexes with SQL text are listed, which leaves out the automatic indexes SQLite creates
    // for constraints.
    rows.Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT "
                             "NULL ORDER BY name"));
    for (; !rows.EndOfData(); rows.Next())
        contents.indexes << rows.ReadText(QStringLiteral("name"));
    rows.Close();
    return contents;
}

// A file of an older version: the tables and rows of a busy restaurant, no index of ours.
TEST_F(LoginWindowTest, an_older_database_gains_the_search_indexes_at_start_and_keeps_every_row)
{
    const QString path = DatabaseFilePath();
    // The file must be released by every connection before it can be removed and rebuilt.
    DatabaseConnection::ClosePhysicalFile(path);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(CreateYearOfTradeDatabase(YearOfTradeSize::Scaled(0.02)), path);
    {
        DatabaseConnection connection;
        ASSERT_TRUE(connection.Connect(path, configuration.databasePassword));
        for (const QString &name : SearchIndexNames())
            ASSERT_TRUE(connection.Execute(QStringLiteral("DROP INDEX ") + name));
    }
    const Contents before = Read(path);
    ASSERT_TRUE(before.indexes.isEmpty());
    // More than 6000 rows makes the comparison meaningful, not a check of a nearly empty file.
    ASSERT_GT(before.rows.size(), 6000);

    OpenLoginWindow();

    EXPECT_TRUE(dialogs.Messages().isEmpty());
    EXPECT_EQ(programEnds, 0);
    const Contents after = Read(path);
    QStringList expected = SearchIndexNames();
    expected.sort();
    EXPECT_EQ(after.indexes, expected);
    // The indexes must come back without any row being rewritten, added or lost.
    EXPECT_TRUE(after.rows == before.rows) << "every row stays as it was";
}

} // namespace
