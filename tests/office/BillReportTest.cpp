/*
 * Tests the bill summary page. BuildTodaysBillReport and BuildBillReportBetween read 账单 rows for
 * today or a date range, SumBills totals them, and BillReportText fills the page, which is written
 * as GBK to BillReportPath(runFolder). The expected page is rebuilt here from header, row and
 * totals templates with their placeholders filled, so any byte that changes shows. The fixture
 * connects to a fresh database and pins the clock at noon on 2024-03-05, which fixes both today
 * and the date printed on the page. Later tests cover exact totals, day edges, entry order,
 * failures, planted links, the database's own time stamp and a pinned month.
 */
#include "support/TempRunFolder.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/DateTimeText.h"
#include "office/BillReport.h"
#include "office/StockAlarmReport.h"
#include "platform/Clock.h"
#include "platform/Gbk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// The templates of the page, line by line, joined with CR LF; no template ends with one.
QString Lines(const QStringList &lines)
{
    // CR LF goes between lines only, so header, rows and totals join with no break between the
    // pieces.
    return lines.join(QStringLiteral("\r\n"));
}

// The header keeps the template's exact blank lines and spacing, which count in its GBK size
// below.
const QString expectedHeader = Lines({
    "",
    "",
    "",
    "",
    "<html>",
    "",
    "<head>",
    "<meta name=\"GENERATOR\" content=\"Microsoft FrontPage 3.0\">",
    "<title></title>",
    "</head>",
    "",
    "<body>",
    "",
    "<h2 align=\"center\">今日账单汇总表</h2>",
    "",
    "<p align=\"center\">&nbsp;</p>",
    "<div align=\"center\"><center>",
    "",
    "<table border=\"1\" width=\"689\" cellspacing=\"0\" cellpadding=\"0\" "
    "bordercolorlight=\"#FFFFFF\"",
    "bordercolordark=\"#000000\" bordercolor=\"#000000\">",
    "<tr>",
    "<td width=\"8%\" align=\"center\" bgcolor=\"#99CC33\">序号</td>",
    "<td width=\"12%\" align=\"center\" bgcolor=\"#99CC33\">桌号</td>",
    "<td width=\"17%\" align=\"center\" bgcolor=\"#99CC33\">人次</td>",
    "<td width=\"13%\" align=\"center\" bgcolor=\"#99CC33\">成人</td>",
    "<td width=\"13%\" align=\"center\" bgcolor=\"#99CC33\">儿童</td>",
    "<td width=\"14%\" align=\"center\" bgcolor=\"#99CC33\">金额</td>",
    "<td width=\"23%\" align=\"center\" bgcolor=\"#99CC33\">流水编号</td>",
    "</tr>",
});

// One bill's row; {$价格$} holds the amount.
const QString expectedRow = Lines({
    "<tr>",
    "<td width=\"8%\" align=\"center\">{$序号$}</td>",
    "<td width=\"12%\" align=\"center\">{$桌号$}</td>",
    "<td width=\"17%\" align=\"center\">{$人次$}</td>",
    "<td width=\"13%\" align=\"center\">{$成人$}</td>",
    "<td width=\"13%\" align=\"center\">{$儿童$}</td>",
    "<td width=\"14%\" align=\"center\">{$价格$}</td>",
    "<td width=\"23%\" align=\"center\">{$流水编号$}</td>",
    "</tr>",
});

// {$合计金额$} appears twice, in the amount cell and in the takings text, and replace fills both.
const QString expectedTotals = Lines({
    "<tr>",
    "  <td align=\"center\" bgcolor=\"#99CC66\">合计</td>",
    "  <td align=\"center\" bgcolor=\"#99CC66\">{$桌数合计$}</td>",
    "  <td align=\"center\" bgcolor=\"#99CC66\">总人数{$合计人次$}位</td>",
    "  <td align=\"center\" bgcolor=\"#99CC66\">成人{$合计成人$}位</td>",
    "  <td align=\"center\" bgcolor=\"#99CC66\">儿童{$合计儿童$}位</td>",
    "  <td align=\"center\" bgcolor=\"#99CC66\">{$合计金额$}</td>",
    "  <td align=\"center\" bgcolor=\"#99CC66\">今日收入：{$合计金额$}元</td>",
    "</tr>",
    "</table>",
    "</center></div>",
    "",
    "<p align=\"center\">账单生成时间：{$账单生成时间$}</p>",
    "</body>",
    "</html>",
});

// The serial goes in last, so a serial holding placeholder text, as in the markup test, is not
// rewritten by a later replace. Callers pass cell texts already escaped.
QString Row(int number, const QString &table, const QString &diners, const QString &adults,
            const QString &children, const QString &price, const QString &serial)
{
    QString row = expectedRow;
    return row.replace(QStringLiteral("{$序号$}"), QString::number(number))
        .replace(QStringLiteral("{$桌号$}"), table)
        .replace(QStringLiteral("{$人次$}"), diners)
        .replace(QStringLiteral("{$成人$}"), adults)
        .replace(QStringLiteral("{$儿童$}"), children)
        .replace(QStringLiteral("{$价格$}"), price)
        .replace(QStringLiteral("{$流水编号$}"), serial);
}

QString Totals(const QString &count, const QString &diners, const QString &adults,
               const QString &children, const QString &amount, const QString &date)
{
    QString totals = expectedTotals;
    return totals.replace(QStringLiteral("{$桌数合计$}"), count)
        .replace(QStringLiteral("{$合计人次$}"), diners)
        .replace(QStringLiteral("{$合计成人$}"), adults)
        .replace(QStringLiteral("{$合计儿童$}"), children)
        .replace(QStringLiteral("{$合计金额$}"), amount)
        .replace(QStringLiteral("{$账单生成时间$}"), date);
}

// Empty when the file cannot be opened, so a missing report reads as an empty one.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A new database in a fresh run folder, a connection to it, and the clock standing at
// 2024-03-05 12:00.
class BillReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        run.CreateDatabase();
        ASSERT_TRUE(db.Connect(DatabaseFilePath(), TempRunFolder::TestDatabasePassword()));
        // This fixed noon makes today 2024-03-05 for every build; the lambda captures nothing and
        // reads the static today.
        SetClockForTests([] { return QDateTime(today, QTime(12, 0)); });
    }

    void TearDown() override
    {
        db.Close();
        SetClockForTests({});
    }

    // 押金 is always '0'. Every other column is bound as text, so non-numbers and markup reach the
    // table as typed.
    void AddBill(const QString &table, const QString &diners, const QString &adults,
                 const QString &children, const QString &price, const QString &serial,
                 const QString &time)
    {
        ASSERT_TRUE(
            db.Execute(QStringLiteral("INSERT INTO 账单 (桌号, 人次, 成人, 儿童, 价格, 押金, "
                                      "流水编号, 时间) VALUES (?, ?, ?, ?, ?, '0', ?, ?)"),
                       {table, diners, adults, children, price, serial, time}))
            << db.LastError().toStdString();
    }

    // A bill that differs from others only in its serial and time.
    void AddBillAt(const QString &serial, const QString &time)
    {
        AddBill(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
                QStringLiteral("10"), serial, time);
    }

    // Keeps the order in which the result lists its rows, which is what the tests compare.
    static QStringList Serials(const BillReportResult &result)
    {
        QStringList serials;
        for (const BillReportRow &row : result.rows)
            serials << row.serial;
        return serials;
    }

    QByteArray Report() const { return ReadFile(BillReportPath(runFolder)); }

    // Static, so the clock lambda can use it without capturing this.
    static inline const QDate today{2024, 3, 5};
    TempRunFolder run;
    DatabaseConnection db;
};

TEST_F(BillReportTest, todays_three_bills_give_the_page_of_the_templates_newest_first)
{
    // Three bills of today, entered oldest first.
    AddBill("3", "4", "3", "1", "128", "202403-0001", "2024-03-05 08:00:00");
    AddBill("5", "2", "2", "0", "256.5", "202403-0002", "2024-03-05 11:15:00");
    AddBill("7", "3", "2", "1", "99", "202403-0003", "2024-03-05 11:59:59");
    // One second before and exactly at the start of the next day; neither may be listed.
    AddBillAt("yesterday", "2024-03-04 23:59:59");
    AddBillAt("tomorrow", "2024-03-06 00:00:00");

    const BillReportResult result = BuildTodaysBillReport(db, runFolder);

    ASSERT_EQ(result.status, BillReportStatus::Written);
    // Newest first, numbered from 1. Totals: 99 + 256.5 + 128 = 483.5, diners 3 + 2 + 4 = 9,
    // adults 2 + 2 + 3 = 7, children 1 + 0 + 1 = 2.
    const QString expected = expectedHeader + Row(1, "7", "3", "2", "1", "99", "202403-0003")
        + Row(2, "5", "2", "2", "0", "256.5", "202403-0002")
        + Row(3, "3", "4", "3", "1", "128", "202403-0001")
        + Totals("3", "9", "7", "2", "483.5", "2024年03月05日");
    EXPECT_EQ(Report(), ToGbk(expected));
    // No UTF-8 byte-order mark at the start of the page.
    EXPECT_FALSE(Report().startsWith("\xEF\xBB\xBF"));
    // The page's pieces have the sizes of the templates.
    EXPECT_EQ(GbkLength(expectedHeader), 801);
    EXPECT_EQ(GbkLength(expectedRow), 336);
    EXPECT_EQ(GbkLength(expectedTotals), 542);

    EXPECT_EQ(result.totals.billCount, 3);
    EXPECT_EQ(result.totals.diners, 9);
    EXPECT_EQ(result.totals.adults, 7);
    EXPECT_EQ(result.totals.children, 2);
    // 483.5 is kept as whole cents, 48350.
    EXPECT_EQ(result.totals.amountCents, 48350);
    // The rows keep all eight texts, 编号 and 时间 included.
    ASSERT_EQ(result.rows.size(), 3);
    // The newest bill was the third one inserted into the empty table, so its id is 3.
    EXPECT_EQ(result.rows[0].id, QStringLiteral("3"));
    EXPECT_EQ(result.rows[0].time, QStringLiteral("2024-03-05 11:59:59"));
}

TEST_F(BillReportTest, a_day_without_bills_gives_the_header_and_a_totals_line_of_zeros)
{
    AddBillAt("yesterday", "2024-03-04 10:00:00");

    const BillReportResult result = BuildTodaysBillReport(db, runFolder);

    ASSERT_EQ(result.status, BillReportStatus::Written);
    EXPECT_TRUE(result.rows.isEmpty());
    // No bill of today, so the page is the header and a totals line of zeros, with no rows.
    EXPECT_EQ(Report(), ToGbk(expectedHeader + Totals("0", "0", "0", "0", "0", "2024年03月05日")));
}

TEST_F(BillReportTest, a_second_build_replaces_the_whole_file)
{
    AddBillAt("first", "2024-03-05 09:00:00");
    ASSERT_EQ(BuildTodaysBillReport(db, runFolder).status, BillReportStatus::Written);
    // With the table emptied, the second page must hold nothing of the first.
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM 账单")));

    ASSERT_EQ(BuildTodaysBillReport(db, runFolder).status, BillReportStatus::Written);

    EXPECT_EQ(Report(), ToGbk(expectedHeader + Totals("0", "0", "0", "0", "0", "2024年03月05日")));
}

TEST_F(BillReportTest, field_texts_show_as_typed_and_never_change_the_markup)
{
    // A table name with markup, diners in quotes, and a serial made of placeholders.
    AddBill("<b>&1", "\"2\"", "1", "0", "10", "{$价格$}{$序号$}", "2024-03-05 09:00:00");

    ASSERT_EQ(BuildTodaysBillReport(db, runFolder).status, BillReportStatus::Written);

    // <, > and & are escaped and the quotes become &quot;. The serial stays as typed. "\"2\"" is
    // no number, so the diners total is 0.
    const QString expected = expectedHeader
        + Row(1, "&lt;b&gt;&amp;1", "&quot;2&quot;", "1", "0", "10", "{$价格$}{$序号$}")
        + Totals("1", "0", "1", "0", "10", "2024年03月05日");
    EXPECT_EQ(Report(), ToGbk(expected));
}

TEST_F(BillReportTest, totals_truncate_people_after_each_addition_and_sum_amounts_to_the_cent)
{
    struct Case
    {
        const char *name;
        QStringList diners;
        QStringList prices;
        qint32 dinersTotal;
        QString amountText;
    };
    // Diners are added one bill at a time and truncated after each addition: 2.5 gives 2, then 2 +
    // 2.5 gives 4; -1.5 gives -1, then -1 + 3 gives 2. Amounts are cents, each bill rounded on its
    // own: 0.125 gives 13 cents and 0.004 none, 0.13 in all. 3000000000 diners give the largest
    // qint32.
    const Case cases[] = {
        {"halves", {"2.5", "2.5"}, {"1", "2"}, 4, "3"},
        {"not numbers count as 0", {"abc", ""}, {"abc", "5"}, 0, "5"},
        {"tenths", {"1", "1"}, {"0.1", "0.2"}, 2, "0.3"},
        {"negative", {"-1.5", "3"}, {"-10", "2.25"}, 2, "-7.75"},
        {"cents beyond single precision", {"1", "1"}, {"100000.01", "0.01"}, 2, "100000.02"},
        {"fractions of a cent round per bill", {"1", "1"}, {"0.125", "0.004"}, 2, "0.13"},
        {"beyond 32 bits", {"3000000000"}, {"0"}, 2147483647, "0"},
    };
    for (const Case &c : cases) {
        QVector<BillReportRow> rows;
        for (int i = 0; i < c.diners.size(); ++i) {
            BillReportRow row;
            row.diners = c.diners[i];
            // Adults get the same texts, so their total follows the diners' rule.
            row.adults = c.diners[i];
            row.price = c.prices[i];
            rows << row;
        }
        const BillTotals totals = SumBills(rows);
        EXPECT_EQ(totals.billCount, c.diners.size()) << c.name;
        EXPECT_EQ(totals.diners, c.dinersTotal) << c.name;
        EXPECT_EQ(totals.adults, c.dinersTotal) << c.name;
        EXPECT_EQ(totals.children, 0) << c.name;
        const QString page = BillReportText(rows, totals, today);
        EXPECT_TRUE(
            page.contains(QStringLiteral("今日收入：") + c.amountText + QStringLiteral("元")))
            << c.name;
    }
}

// A year's worth of amounts that a single-precision total got wrong by 85.6 (978079.6).
TEST_F(BillReportTest, ten_thousand_amounts_sum_exactly)
{
    // Seven prices repeat, and 10000 = 1428 × 7 + 4. 1428 × 684.6 = 977608.8, plus 94.8 + 95.8 +
    // 96.8 + 97.8 = 385.2, gives 977994 yuan, or 97799400 cents, printed without decimals.
    const char *const prices[] = {"94.8", "95.8", "96.8", "97.8", "98.8", "99.8", "100.8"};
    QVector<BillReportRow> rows(10000);
    for (int i = 0; i < rows.size(); ++i)
        rows[i].price = QString::fromLatin1(prices[i % 7]);

    const BillTotals totals = SumBills(rows);

    EXPECT_EQ(totals.amountCents, 97799400);
    EXPECT_TRUE(BillReportText(rows, totals, today).contains(QStringLiteral("今日收入：977994元")));
}

TEST_F(BillReportTest, today_is_the_local_calendar_day_from_midnight_to_midnight)
{
    // Bills at and beside both edges of the day. A midnight belongs to the day it starts.
    AddBillAt("just before", "2024-03-04 23:59:59");
    AddBillAt("midnight", "2024-03-05 00:00:00");
    AddBillAt("half past midnight", "2024-03-05 00:30:00");
    AddBillAt("last second", "2024-03-05 23:59:59");
    AddBillAt("next day", "2024-03-06 00:00:00");

    const BillReportResult result = BuildTodaysBillReport(db, runFolder);

    // Today's listing is newest first.
    EXPECT_EQ(Serials(result), (QStringList{"last second", "half past midnight", "midnight"}));
}

TEST_F(BillReportTest, a_range_runs_from_the_start_dates_midnight_through_its_whole_end_date)
{
    AddBillAt("04 23:59", "2024-03-04 23:59:59");
    AddBillAt("05 date alone", "2024-03-05"); // midnight, as an older row may hold it
    AddBillAt("05 00:00", "2024-03-05 00:00:00");
    AddBillAt("05 10:00", "2024-03-05 10:00:00");
    AddBillAt("05 23:59:59", "2024-03-05 23:59:59");
    AddBillAt("06 00:00", "2024-03-06 00:00:00");
    AddBillAt("06 00:00:01", "2024-03-06 00:00:01");

    struct Case
    {
        QDate start;
        QDate end;
        QStringList listed;
    };
    // The start counts from its midnight and the end runs through its last second. A date alone
    // counts as midnight, and an end before the start lists nothing. Ranges list in entry order,
    // unlike today's newest-first listing.
    const Case cases[] = {
        // One day: the whole of it, as today's report lists it.
        {QDate(2024, 3, 5),
         QDate(2024, 3, 5),
         {"05 date alone", "05 00:00", "05 10:00", "05 23:59:59"}},
        {QDate(2024, 3, 5),
         QDate(2024, 3, 6),
         {"05 date alone", "05 00:00", "05 10:00", "05 23:59:59", "06 00:00", "06 00:00:01"}},
        {QDate(2024, 3, 4),
         QDate(2024, 3, 5),
         {"04 23:59", "05 date alone", "05 00:00", "05 10:00", "05 23:59:59"}},
        {QDate(2024, 3, 6), QDate(2024, 3, 5), {}},
    };
    for (const Case &c : cases) {
        const BillReportResult result = BuildBillReportBetween(db, runFolder, c.start, c.end);
        EXPECT_EQ(result.status, BillReportStatus::Written);
        EXPECT_EQ(Serials(result), c.listed)
            << c.start.toString().toStdString() << " - " << c.end.toString().toStdString();
    }
    // The page of a range keeps the words of today's page; its date is the day it was made.
    const QString page = FromGbk(Report());
    EXPECT_TRUE(page.contains(QStringLiteral("今日账单汇总表")));
    EXPECT_TRUE(page.contains(QStringLiteral("今日收入：0元")));
    EXPECT_TRUE(page.contains(QStringLiteral("账单生成时间：2024年03月05日")));
}

// A short range is read through the 时间 index, one covering most bills by a pass over the
// table: either way the bills come in the order of entry, also where 时间 runs backwards.
TEST_F(BillReportTest, a_range_lists_in_entry_order_whether_short_or_long)
{
    QStringList entered;
    // Bill i is dated 2024-02-29 minus i days, so the dates fall as entry goes on. Odd bills are
    // at 08:00, even ones at 20:00.
    for (int i = 0; i < 60; ++i) {
        const QString serial = QStringLiteral("bill %1").arg(i, 2, 10, QLatin1Char('0'));
        AddBillAt(serial,
                  QDate(2024, 2, 29).addDays(-i).toString(QStringLiteral("yyyy-MM-dd "))
                      + (i % 2 ? QStringLiteral("08:00:00") : QStringLiteral("20:00:00")));
        entered << serial;
    }
    struct Case
    {
        QDate start;
        QDate end;
        QStringList listed;
    };
    // 02-27 to 02-28 holds bills 1 and 2. Jan 1 is bill 59, so the second range holds all sixty.
    // Feb 1 is bill 28, so Jan 5 is bill 55, and the third range holds bills 0 to 55.
    const Case cases[] = {
        {QDate(2024, 2, 27), QDate(2024, 2, 28), entered.mid(1, 2)},
        {QDate(2024, 1, 1), QDate(2024, 2, 29), entered},
        {QDate(2024, 1, 5), QDate(2024, 2, 29), entered.mid(0, 56)},
    };
    for (const Case &c : cases) {
        const BillReportResult result = BuildBillReportBetween(db, runFolder, c.start, c.end);
        EXPECT_EQ(result.status, BillReportStatus::Written);
        EXPECT_EQ(Serials(result), c.listed) << c.start.toString().toStdString();
    }
}

TEST_F(BillReportTest, a_query_that_fails_writes_nothing)
{
    AddBillAt("old", "2024-03-05 09:00:00");
    ASSERT_EQ(BuildTodaysBillReport(db, runFolder).status, BillReportStatus::Written);
    const QByteArray before = Report();
    // On a closed connection both kinds of build fail their query.
    db.Close();

    EXPECT_EQ(BuildTodaysBillReport(db, runFolder).status, BillReportStatus::QueryFailed);
    EXPECT_EQ(BuildBillReportBetween(db, runFolder, today, today).status,
              BillReportStatus::QueryFailed);
    // The earlier page stays as it was.
    EXPECT_EQ(Report(), before);
}

TEST_F(BillReportTest, a_file_that_cannot_be_written_is_reported)
{
    AddBillAt("kept", "2024-03-05 09:00:00");
    // A folder at the report path keeps the file from being written, yet the rows read are still
    // returned.
    ASSERT_TRUE(QDir().mkpath(BillReportPath(runFolder)));

    const BillReportResult result = BuildTodaysBillReport(db, runFolder);

    EXPECT_EQ(result.status, BillReportStatus::FileFailed);
    EXPECT_EQ(Serials(result), QStringList{"kept"});
}

// The reports hold the takings: only their owner may read them, and a link planted at their
// names is replaced, never written through.
TEST_F(BillReportTest, reports_are_owner_only_and_replace_a_planted_link)
{
    AddBillAt("kept", "2024-03-05 09:00:00");
    const QString victim = run.File(QStringLiteral("victim.txt"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("untouched");
    }
    // Both report paths start as links to victim.
    const QString reports[] = {BillReportPath(runFolder), StockAlarmReportPath(runFolder)};
    for (const QString &report : reports)
        ASSERT_TRUE(QFile::link(victim, report));

    ASSERT_EQ(BuildTodaysBillReport(db, runFolder).status, BillReportStatus::Written);
    ASSERT_TRUE(BuildStockAlarmReport(db, runFolder));

    EXPECT_EQ(ReadFile(victim), "untouched");
    for (const QString &report : reports) {
        const QFileInfo info(report);
        EXPECT_FALSE(info.isSymLink()) << report.toStdString();
        EXPECT_TRUE(info.isFile()) << report.toStdString();
        // The mask keeps all of Qt's owner, user, group and other flags, so group and other must
        // have nothing.
        EXPECT_EQ(info.permissions() & 0x7777,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                      | QFileDevice::WriteUser)
            << report.toStdString();
    }
    EXPECT_TRUE(FromGbk(Report()).contains(QStringLiteral("kept")));
    // Nothing is left beside them.
    EXPECT_EQ(QDir(run.Path()).entryList({QStringLiteral("*.htm.*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

// The column's default is the local time of insertion: in a zone fourteen hours from UTC a
// bill inserted now is stamped with the local hour and belongs to the local today.
TEST_F(BillReportTest, a_bill_stamped_by_the_database_belongs_to_the_local_today)
{
    const QByteArray previousZone = qgetenv("TZ");
    // POSIX TZ reads UTC-14 as fourteen hours ahead of UTC, and tzset takes it up. The real clock
    // is restored so the build sees the real time in that zone.
    qputenv("TZ", "UTC-14");
    tzset();
    SetClockForTests({});

    // 时间 is left to its column default.
    ASSERT_TRUE(
        db.Execute(QStringLiteral("INSERT INTO 账单 (桌号, 流水编号) VALUES ('1', 'now')")));
    const QString now = StoredDateTime(QDateTime::currentDateTime());
    const BillReportResult result = BuildTodaysBillReport(db, runFolder);

    // The zone is restored before any ASSERT, which would return early and leave it changed for
    // later tests.
    if (previousZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", previousZone);
    tzset();

    ASSERT_EQ(Serials(result), QStringList{"now"});
    // Both texts read back in one zone, so only their difference counts.
    const auto stamped = ReadStoredDateTime(result.rows[0].time);
    const auto expected = ReadStoredDateTime(now);
    ASSERT_TRUE(stamped.has_value() && expected.has_value()) << result.rows[0].time.toStdString();
    // Within a minute, to allow for the time between insert, clock reading and build.
    EXPECT_LE(std::abs(stamped->secsTo(*expected)), 60) << result.rows[0].time.toStdString();
}

// A fixed month of bills with awkward texts: markup, decimals, empty texts, a time stored as a
// date alone, Chinese table names. The page above the totals line must stay as it has always
// been written, byte for byte.
TEST_F(BillReportTest, a_months_report_keeps_its_bytes)
{
    // The 3000 inserts run in one transaction, committed before the report reads them.
    DatabaseConnection::Transaction transaction(db);
    quint32 seed = 20240101;
    // A linear congruential sequence from a fixed seed, so every run inserts the same month. Its
    // upper 24 bits are taken modulo range.
    const auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    const char *const prices[] = {"94.8", "100.8", "128", "256.5", "0.1", "99.99", "", "abc", "-3"};
    const char *const tables[] = {"1", "12", "雅间<3>", "A&B", "\"8\"", "大厅七"};
    for (int i = 0; i < 3000; ++i) {
        const QDate day = QDate(2024, 1, 1).addDays(next(30));
        // Every 97th bill's time is a date alone; the others get a random second of their day.
        const QString time = i % 97 == 0 ? day.toString(QStringLiteral("yyyy-MM-dd"))
                                         : day.toString(QStringLiteral("yyyy-MM-dd "))
                + QTime(0, 0).addSecs(int(next(86400))).toString(QStringLiteral("HH:mm:ss"));
        // Every 13th bill has an empty children text.
        const QString children = i % 13 == 0 ? QString() : QString::number(next(4));
        ASSERT_TRUE(
            db.Execute(QStringLiteral("INSERT INTO 账单 (桌号, 人次, 成人, 儿童, 价格, 押金, "
                                      "流水编号, 时间) VALUES (?, ?, ?, ?, ?, '0', ?, ?)"),
                       {QString::fromUtf8(tables[next(6)]), QString::number(next(12)),
                        QString::number(next(8)), children, QString::fromUtf8(prices[next(9)]),
                        QStringLiteral("202401-%1").arg(i, 5, 10, QLatin1Char('0')), time}))
            << db.LastError().toStdString();
    }
    ASSERT_TRUE(transaction.Commit());

    const BillReportResult result
        = BuildBillReportBetween(db, runFolder, QDate(2024, 1, 1), QDate(2024, 1, 31));

    ASSERT_EQ(result.status, BillReportStatus::Written);
    ASSERT_EQ(result.rows.size(), 3000);
    const QByteArray page = Report();
    // The totals begin at the first row of the totals template, so everything before it is header
    // and rows.
    const qsizetype totalsAt = page.indexOf(ToGbk(QStringLiteral("<tr>\r\n  <td align=\"center\" "
                                                                 "bgcolor=\"#99CC66\">合计")));
    ASSERT_GT(totalsAt, 0);
    const QByteArray rows = page.left(totalsAt);
    // Size and SHA-256 pin the header and all 3000 rows byte for byte.
    EXPECT_EQ(rows.size(), 916020);
    EXPECT_EQ(QCryptographicHash::hash(rows, QCryptographicHash::Sha256).toHex(),
              "54d0a594406879fed25ef2cca71e41a32a8ebf95f359b13057959a6c2aba598a");
    // The amounts sum to the cent: 229205.91, where a single-precision total said 229203.1.
    EXPECT_EQ(page.mid(totalsAt),
              ToGbk(Totals("3000", "16572", "10453", "4055", "229205.91", "2024年03月05日")));
}

} // namespace
