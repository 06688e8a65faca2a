/*
 * Builds the stock-alarm HTML page from three fixed templates: a header with the alarm quantity,
 * one table row per low goods row, and a footer with today's date. Each row's values are read from
 * 商品 under the same names as the row placeholders, HTML-escaped, then filled in by FillTemplate.
 * The finished page goes to WriteReportFile at temp.htm in the run folder. The two-argument form
 * takes the quantity from currentSettings, while the three-argument form takes it as text so the
 * build can run off the UI thread.
 */
#include "office/StockAlarmReport.h"

#include "data/Database.h"
#include "data/DateTimeText.h"
#include "data/Settings.h"
#include "office/OfficeLog.h"
#include "office/ReportFile.h"
#include "office/ReportTemplate.h"
#include "office/StockLevel.h"
#include "platform/Clock.h"

namespace {

// Only {$报警数量$} is filled here; every other part is copied as written.
const QString headerTemplate
    = QStringLiteral("<html>\r\n"
                     "\r\n"
                     "<head>\r\n"
                     "<meta name=\"GENERATOR\" content=\"Microsoft FrontPage 3.0\">\r\n"
                     "<title></title>\r\n"
                     "</head>\r\n"
                     "\r\n"
                     "<body>\r\n"
                     "\r\n"
                     "<h2 align=\"center\">库存报警汇总表</h2>\r\n"
                     "\r\n"
                     "<p align=\"center\">库存数量小于：{$报警数量$}</p>\r\n"
                     "<div align=\"center\"><center>\r\n"
                     "\r\n"
                     "<table border=\"1\" width=\"650\" cellspacing=\"0\" cellpadding=\"0\" "
                     "bordercolorlight=\"#FFFFFF\"\r\n"
                     "bordercolordark=\"#000000\" bordercolor=\"#000000\">\r\n"
                     "<tr>\r\n"
                     "<td width=\"9%\" align=\"center\">序号</td>\r\n"
                     "<td width=\"15%\" align=\"center\">商品名称</td>\r\n"
                     "<td width=\"12%\" align=\"center\">价格</td>\r\n"
                     "<td width=\"9%\" align=\"center\">数量</td>\r\n"
                     "\r\n"
                     "<td width=\"11%\" align=\"center\">单位</td>\r\n"
                     "<td width=\"21%\" align=\"center\">提供商姓名</td>\r\n"
                     "<td width=\"23%\" align=\"center\">提供商电话</td>\r\n"
                     "</tr>");

const QString rowTemplate
    = QStringLiteral("<tr>\r\n"
                     "<td width=\"9%\" align=\"center\">{$序号$}</td>\r\n"
                     "<td width=\"15%\" align=\"center\">{$商品名称$}</td>\r\n"
                     "<td width=\"12%\" align=\"center\">{$商品价格$}</td>\r\n"
                     "<td width=\"9%\" align=\"center\">{$数量$}</td>\r\n"
                     "\r\n"
                     "<td width=\"11%\" align=\"center\">{$单位$}</td>\r\n"
                     "<td width=\"21%\" align=\"center\">{$提供商姓名$}</td>\r\n"
                     "<td width=\"23%\" align=\"center\">{$提供商电话$}</td>\r\n"
                     "</tr>");

// Closes the table and centring opened by the header and carries the build date.
const QString footerTemplate = QStringLiteral("\r\n"
                                              "</table>\r\n"
                                              "</center></div>\r\n"
                                              "\r\n"
                                              "<p align=\"center\">报警时间：{$报警时间$}</p>\r\n"
                                              "</body>\r\n"
                                              "</html>");

// The report's columns, by placeholder, in the order of the row template.
const QStringList rowFields = {
    QStringLiteral("商品名称"), QStringLiteral("商品价格"),   QStringLiteral("数量"),
    QStringLiteral("单位"),     QStringLiteral("提供商姓名"), QStringLiteral("提供商电话"),
};

} // namespace

// The name is fixed, so each build replaces the previous report.
QString StockAlarmReportPath(const QString &runFolder)
{
    return runFolder + QStringLiteral("/temp.htm");
}

bool BuildStockAlarmReport(DatabaseConnection &connection, const QString &runFolder)
{
    return BuildStockAlarmReport(connection, runFolder, currentSettings.stockAlarmQuantity);
}

bool BuildStockAlarmReport(DatabaseConnection &connection, const QString &runFolder,
                           const QString &alarmQuantity)
{
    Recordset goods;
    goods.Bind(&connection);
    if (!goods.Open(QStringLiteral("商品"))) {
        qCWarning(lcOffice) << "stock-alarm report: cannot read 商品:" << goods.LastError();
        return false;
    }

    QString html
        = FillTemplate(headerTemplate, {{QStringLiteral("报警数量"), EscapeHtml(alarmQuantity)}});
    // n counts every goods row read, low or not, so the numbers show each row's place among all
    // goods. With three rows of which only the second is low, the table holds one row numbered 2.
    int n = 1;
    for (; !goods.EndOfData(); goods.Next(), ++n) {
        if (!IsStockLow(goods.ReadText(QStringLiteral("数量")), alarmQuantity))
            continue;
        QHash<QString, QString> values{{QStringLiteral("序号"), QString::number(n)}};
        // 序号 is added on its own since it is counted, not read. Each other placeholder is read
        // from the 商品 column of the same name.
        for (const QString &field : rowFields)
            values.insert(field, EscapeHtml(goods.ReadText(field)));
        // Values go in once and are never filled again, so a goods name holding "{$...$}" stays
        // literal text on the page.
        html += FillTemplate(rowTemplate, values);
    }
    goods.Close();
    html += FillTemplate(footerTemplate,
                         {{QStringLiteral("报警时间"), DateText(CurrentDateTime().date())}});

    return WriteReportFile(StockAlarmReportPath(runFolder), html,
                           "stock-alarm report: cannot write");
}
