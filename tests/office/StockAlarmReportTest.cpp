/*
 * Tests for the stock alarm report, an HTML page written in GBK as temp.htm in the run folder. The
 * test rebuilds the expected page from the same three templates: the header with the alarm
 * quantity, one filled row per low good, then the footer. The page must therefore match byte for
 * byte. Further tests cover rebuilding and the failures to write or read. They also cover
 * IsStockLow's tolerance, AnyGoodsLow over the goods table, and the start-up warning rule in
 * LowStockWarningDue.
 */
#include "OfficeFixture.h"

#include "office/StockAlarmReport.h"
#include "office/StockLevel.h"
#include "platform/Gbk.h"

#include <QDir>
#include <QFile>

namespace {

// The report's three templates, line by line as they are laid down for the file; lines are
// joined with CR LF and no template ends with one.
QString Joined(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

const QString header = Joined({
    "<html>",
    "",
    "<head>",
    "<meta name=\"GENERATOR\" content=\"Microsoft FrontPage 3.0\">",
    "<title></title>",
    "</head>",
    "",
    "<body>",
    "",
    "<h2 align=\"center\">库存报警汇总表</h2>",
    "",
    "<p align=\"center\">库存数量小于：{$报警数量$}</p>",
    "<div align=\"center\"><center>",
    "",
    "<table border=\"1\" width=\"650\" cellspacing=\"0\" cellpadding=\"0\" "
    "bordercolorlight=\"#FFFFFF\"",
    "bordercolordark=\"#000000\" bordercolor=\"#000000\">",
    "<tr>",
    "<td width=\"9%\" align=\"center\">序号</td>",
    "<td width=\"15%\" align=\"center\">商品名称</td>",
    "<td width=\"12%\" align=\"center\">价格</td>",
    "<td width=\"9%\" align=\"center\">数量</td>",
    "",
    "<td width=\"11%\" align=\"center\">单位</td>",
    "<td width=\"21%\" align=\"center\">提供商姓名</td>",
    "<td width=\"23%\" align=\"center\">提供商电话</td>",
    "</tr>",
});

const QString row = Joined({
    "<tr>",
    "<td width=\"9%\" align=\"center\">{$序号$}</td>",
    "<td width=\"15%\" align=\"center\">{$商品名称$}</td>",
    "<td width=\"12%\" align=\"center\">{$商品价格$}</td>",
    "<td width=\"9%\" align=\"center\">{$数量$}</td>",
    "",
    "<td width=\"11%\" align=\"center\">{$单位$}</td>",
    "<td width=\"21%\" align=\"center\">{$提供商姓名$}</td>",
    "<td width=\"23%\" align=\"center\">{$提供商电话$}</td>",
    "</tr>",
});

const QString footer = Joined({
    "",
    "</table>",
    "</center></div>",
    "",
    "<p align=\"center\">报警时间：{$报警时间$}</p>",
    "</body>",
    "</html>",
});

// The alarm quantity goes in as the text given, so "5.0" appears as 5.0, not 5.
QByteArray Header(const char *alarm)
{
    return ToGbk(QString(header).replace(QStringLiteral("{$报警数量$}"), QString::fromUtf8(alarm)));
}

// Field texts as the page must carry them.
QByteArray Row(const char *n, const char *name, const char *price, const char *quantity,
               const char *unit, const char *supplier, const char *phone)
{
    // The placeholders are replaced one after another on the copy. A value holding placeholder
    // text survives only if its placeholder has already been filled; the {$数量$} supplier below
    // works because 数量 comes first.
    QString filled = row;
    filled.replace(QStringLiteral("{$序号$}"), QString::fromUtf8(n));
    filled.replace(QStringLiteral("{$商品名称$}"), QString::fromUtf8(name));
    filled.replace(QStringLiteral("{$商品价格$}"), QString::fromUtf8(price));
    filled.replace(QStringLiteral("{$数量$}"), QString::fromUtf8(quantity));
    filled.replace(QStringLiteral("{$单位$}"), QString::fromUtf8(unit));
    filled.replace(QStringLiteral("{$提供商姓名$}"), QString::fromUtf8(supplier));
    filled.replace(QStringLiteral("{$提供商电话$}"), QString::fromUtf8(phone));
    return ToGbk(filled);
}

QByteArray Footer()
{
    // The report time is filled with one fixed text.
    return ToGbk(
        QString(footer).replace(QStringLiteral("{$报警时间$}"), QStringLiteral("2024年03月05日")));
}

class StockAlarmReport : public OfficeTest
{
protected:
    // A missing file reads as "(missing)", so a comparison fails showing that instead of an empty
    // page.
    QByteArray Written()
    {
        QFile file(run.File(QStringLiteral("temp.htm")));
        if (!file.open(QIODevice::ReadOnly))
            return "(missing)";
        return file.readAll();
    }
};

TEST_F(StockAlarmReport, templates_have_the_sizes_they_are_known_by)
{
    // The templates' GBK byte counts after CR LF joining; editing any template line changes them.
    EXPECT_EQ(ToGbk(header).size(), 700);
    EXPECT_EQ(ToGbk(row).size(), 353);
    EXPECT_EQ(ToGbk(footer).size(), 93);
}

TEST_F(StockAlarmReport, lists_the_low_goods_numbered_among_all_goods_with_html_escaped)
{
    // Against the default alarm 5, the quantities 20, 5.5 and 6 are above it. The quantity 5 and
    // the empty one (read as 0) are low. They keep their positions 2 and 5 among all five goods as
    // row numbers. The characters < > & " are escaped, but the {$数量$} supplier comes through
    // literally, so placeholders inside values are never expanded.
    InsertGoods("可乐", "3", "20", "瓶", "饮料公司", "0571-1234");
    InsertGoods("果汁<大>&\"鲜\"", "8.5", "5", "杯", "张&李", "139<1>");
    InsertGoods("矿泉水", "2", "5.5", "瓶");
    InsertGoods("王老吉", "4", "6", "罐", "王", "1");
    InsertGoods("奥利奥", "6", "", "包", "{$数量$}", "");

    ASSERT_TRUE(BuildStockAlarmReport(db, runFolder));

    const QByteArray expected = Header("5")
        + Row("2", "果汁&lt;大&gt;&amp;&quot;鲜&quot;", "8.5", "5", "杯", "张&amp;李",
              "139&lt;1&gt;")
        + Row("5", "奥利奥", "6", "", "包", "{$数量$}", "") + Footer();
    EXPECT_EQ(Written(), expected);
    // The page carries no UTF-8 byte order mark.
    EXPECT_FALSE(Written().startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(StockAlarmReportPath(runFolder), run.File(QStringLiteral("temp.htm")));
}

TEST_F(StockAlarmReport, no_low_goods_give_the_heading_row_alone_and_the_alarm_text_as_stored)
{
    // The stored alarm text is shown as typed, and with no low goods the header is followed
    // directly by the footer.
    currentSettings.stockAlarmQuantity = QStringLiteral("5.0");
    InsertGoods("可乐", "3", "20");
    ASSERT_TRUE(BuildStockAlarmReport(db, runFolder));
    EXPECT_EQ(Written(), Header("5.0") + Footer());
}

TEST_F(StockAlarmReport, a_second_build_replaces_the_first)
{
    InsertGoods("可乐", "3", "1");
    ASSERT_TRUE(BuildStockAlarmReport(db, runFolder));
    // The second build must rewrite the whole file, not append to the first page.
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE 商品 SET 数量 = '50'")));
    ASSERT_TRUE(BuildStockAlarmReport(db, runFolder));
    EXPECT_EQ(Written(), Header("5") + Footer());
}

TEST_F(StockAlarmReport, a_report_that_cannot_be_written_or_read_is_reported_and_not_written)
{
    InsertGoods("可乐", "3", "1");
    // A folder where the file belongs cannot be replaced by a file.
    ASSERT_TRUE(QDir(run.Path()).mkdir(QStringLiteral("temp.htm")));
    EXPECT_FALSE(BuildStockAlarmReport(db, runFolder));
    ASSERT_TRUE(QDir(run.Path()).rmdir(QStringLiteral("temp.htm")));

    // With the database closed the goods cannot be read, so the build fails and writes no file at
    // all.
    db.Close();
    EXPECT_FALSE(BuildStockAlarmReport(db, runFolder));
    EXPECT_FALSE(QFile::exists(run.File(QStringLiteral("temp.htm"))));
}

// The tolerance lies between the two cases 5.00000001 (low) and 5.000001 (not low). Empty or
// non-numeric quantities and alarms count as 0: "" against "-1" is not low, while "-2" against an
// empty alarm is.
TEST(StockLevel, at_or_below_the_alarm_quantity_within_the_tolerance_is_low)
{
    const struct
    {
        const char *quantity;
        const char *alarm;
        bool low;
    } cases[] = {
        {"5", "5", true},          {"5.5", "5", false},      {"4", "5.0", true},
        {"5.00000001", "5", true}, {"5.000001", "5", false}, {"", "0", true},
        {"abc", "0", true},        {"", "-1", false},        {"1", "", false},
        {"-2", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " / " + c.alarm);
        EXPECT_EQ(IsStockLow(QString::fromUtf8(c.quantity), QString::fromUtf8(c.alarm)), c.low);
    }
}

TEST_F(StockAlarmReport, any_goods_low_looks_at_every_row)
{
    // An empty goods table has nothing low.
    EXPECT_FALSE(AnyGoodsLow(db, QStringLiteral("5")));
    InsertGoods("可乐", "3", "20");
    InsertGoods("雪碧", "3", "9");
    EXPECT_FALSE(AnyGoodsLow(db, QStringLiteral("5")));
    InsertGoods("啤酒", "3", "5");
    EXPECT_TRUE(AnyGoodsLow(db, QStringLiteral("5")));
    // The same rows checked against 4.5 have nothing low, since 5 lies above it.
    EXPECT_FALSE(AnyGoodsLow(db, QStringLiteral("4.5")));
    db.Close();
    // A closed database answers false rather than failing.
    EXPECT_FALSE(AnyGoodsLow(db, QStringLiteral("5")));
}

TEST_F(StockAlarmReport, the_start_up_warning_needs_the_prompt_set_to_true_and_goods_low)
{
    InsertGoods("可乐", "3", "20");
    EXPECT_FALSE(LowStockWarningDue(db, currentSettings));
    InsertGoods("雪碧", "3", "5");
    // Only the exact text 真 switches the warning on; "true" and 真 with a trailing blank do not.
    for (const char *prompt : {"假", "", "true", "真 "}) {
        currentSettings.stockAlarmPromptEnabled = QString::fromUtf8(prompt);
        EXPECT_FALSE(LowStockWarningDue(db, currentSettings)) << prompt;
    }
    currentSettings.stockAlarmPromptEnabled = QStringLiteral("真");
    EXPECT_TRUE(LowStockWarningDue(db, currentSettings));
}

} // namespace
