/*
 * Tests AddSearchIndexes on a new database from TempRunFolder, reached through the db connection
 * and the Values and Exec helpers of DatabaseRows. A new database already carries the four
 * indexes, and adding them again succeeds without change. A file lacking some gains them, and its
 * bill search then uses one. A name clash makes the whole addition fail, with no index left and a
 * message on standard error.
 */
#include "data/SearchIndexes.h"

#include "data/Configuration.h"
#include "data/Database.h"

#include "support/DatabaseRows.h"
#include "support/StandardErrorCapture.h"
#include "support/TempRunFolder.h"

#include <gtest/gtest.h>

namespace {

class SearchIndexesTest : public ::testing::Test, public DatabaseRows
{
protected:
    void SetUp() override
    {
        // Connect must succeed with the configured password before any test statement runs.
        path = run.CreateDatabase();
        ASSERT_TRUE(db.Connect(path, configuration.databasePassword));
    }
    void TearDown() override { CloseEveryConnection(path); }

    // "name: table" of each index of ours, by name.
    QString Indexes()
    {
        // sql IS NOT NULL leaves out the indexes SQLite makes itself for UNIQUE and PRIMARY KEY
        // constraints; Values joins the rows with bars, as allIndexes shows.
        return Values(QStringLiteral("SELECT name || ': ' || tbl_name FROM sqlite_master "
                                     "WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"));
    }

    void DropIndexes()
    {
        // IF EXISTS lets this run whether or not each index is present.
        for (const QString &name : SearchIndexNames())
            Exec(QStringLiteral("DROP INDEX IF EXISTS ") + name);
    }

    TempRunFolder run;
    QString path;
};

const QString allIndexes = QStringLiteral(
    "会员_卡号: 会员|账单_时间: 账单|账单_流水编号: 账单|酒水账单_流水编号: 酒水账单");

TEST_F(SearchIndexesTest, a_new_database_has_them_and_adding_them_again_changes_nothing)
{
    EXPECT_EQ(Indexes(), allIndexes);
    // SearchIndexNames keeps its own order, unlike the sorted query.
    EXPECT_EQ(SearchIndexNames(),
              QStringList({"账单_流水编号", "账单_时间", "酒水账单_流水编号", "会员_卡号"}));
    EXPECT_EQ(Values(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql "
                                    "IS NOT NULL ORDER BY name")),
              QStringLiteral("CREATE INDEX 会员_卡号 ON 会员 (卡号)|"
                             "CREATE INDEX 账单_时间 ON 账单 (时间)|"
                             "CREATE INDEX 账单_流水编号 ON 账单 (流水编号)|"
                             "CREATE INDEX 酒水账单_流水编号 ON 酒水账单 (流水编号)"));

    EXPECT_TRUE(AddSearchIndexes(db));
    EXPECT_EQ(Indexes(), allIndexes);
}

TEST_F(SearchIndexesTest, an_older_file_gains_the_missing_ones_and_its_searches_use_them)
{
    DropIndexes();
    Exec(QStringLiteral("CREATE INDEX 账单_时间 ON 账单 (时间)")); // one of them there already
    ASSERT_EQ(Indexes(), QStringLiteral("账单_时间: 账单"));

    ASSERT_TRUE(AddSearchIndexes(db));
    EXPECT_EQ(Indexes(), allIndexes);
    Recordset plan;
    plan.Bind(&db);
    // EXPLAIN QUERY PLAN returns a detail column that names the index SQLite picks for the 流水编号
    // lookup.
    ASSERT_TRUE(plan.Open(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM 账单 "
                                         "WHERE 流水编号 = ? ORDER BY 编号"),
                          {QStringLiteral("2024030001")}));
    const QString detail = plan.ReadText(QStringLiteral("detail"));
    EXPECT_TRUE(detail.contains(QStringLiteral("USING INDEX 账单_流水编号 (流水编号=?)")))
        << detail.toStdString();
}

TEST_F(SearchIndexesTest, they_are_added_all_or_none_and_a_failure_is_logged)
{
    DropIndexes();
    // A table of that name takes the last index's name.
    Exec(QStringLiteral("CREATE TABLE 会员_卡号 (x)"));

    StandardErrorCapture errors;
    // Tables and indexes share one name space in SQLite, so the last index fails; the empty list
    // then shows that the ones made before it were undone too.
    EXPECT_FALSE(AddSearchIndexes(db));
    EXPECT_EQ(Indexes(), QString());
    const QString logged = errors.Text();
    EXPECT_TRUE(logged.contains(QStringLiteral("会员_卡号"))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("already"))) << logged.toStdString();
}

} // namespace
