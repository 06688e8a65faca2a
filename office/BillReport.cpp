#include "office/BillReport.h"

#include "data/Database.h"
#include "data/DateTimeText.h"
#include "data/NumberText.h"
#include "office/OfficeLog.h"
#include "office/ReportFile.h"
#include "office/ReportTemplate.h"
#include "platform/Clock.h"

#include <cmath>
#include <limits>

namespace {

const QString headerTemplate
    = QStringLiteral("\r\n"
                     "\r\n"
                     "\r\n"
                     "\r\n"
                     "<html>\r\n"
                     "\r\n"
                     "<head>\r\n"
                     "<meta name=\"GENERATOR\" content=\"Microsoft FrontPage 3.0\">\r\n"
                     "<title></title>\r\n"
                     "</head>\r\n"
                     "\r\n"
                     "<body>\r\n"
                     "\r\n"
                     "<h2 align=\"center\">今日账单汇总表</h2>\r\n"
                     "\r\n"
                     "<p align=\"center\">&nbsp;</p>\r\n"
                     "<div align=\"center\"><center>\r\n"
                     "\r\n"
                     "<table border=\"1\" width=\"689\" cellspacing=\"0\" cellpadding=\"0\" "
                     "bordercolorlight=\"#FFFFFF\"\r\n"
                     "bordercolordark=\"#000000\" bordercolor=\"#000000\">\r\n"
                     "<tr>\r\n"
                     "<td width=\"8%\" align=\"center\" bgcolor=\"#99CC33\">序号</td>\r\n"
                     "<td width=\"12%\" align=\"center\" bgcolor=\"#99CC33\">桌号</td>\r\n"
                     "<td width=\"17%\" align=\"center\" bgcolor=\"#99CC33\">人次</td>\r\n"
                     "<td width=\"13%\" align=\"center\" bgcolor=\"#99CC33\">成人</td>\r\n"
                     "<td width=\"13%\" align=\"center\" bgcolor=\"#99CC33\">儿童</td>\r\n"
                     "<td width=\"14%\" align=\"center\" bgcolor=\"#99CC33\">金额</td>\r\n"
                     "<td width=\"23%\" align=\"center\" bgcolor=\"#99CC33\">流水编号</td>\r\n"
                     "</tr>");

// The row template, cut at its placeholders: piece k comes before value k (序号, 桌号, 人次,
// 成人, 儿童, 价格, 流水编号), the last piece after them all. Filling by concatenation puts
// every value in once and never looks into it again.
const QString rowPieces[] = {
    QStringLiteral("<tr>\r\n<td width=\"8%\" align=\"center\">"),
    QStringLiteral("</td>\r\n<td width=\"12%\" align=\"center\">"),
    QStringLiteral("</td>\r\n<td width=\"17%\" align=\"center\">"),
    QStringLiteral("</td>\r\n<td width=\"13%\" align=\"center\">"),
    QStringLiteral("</td>\r\n<td width=\"13%\" align=\"center\">"),
    QStringLiteral("</td>\r\n<td width=\"14%\" align=\"center\">"),
    QStringLiteral("</td>\r\n<td width=\"23%\" align=\"center\">"),
    QStringLiteral("</td>\r\n</tr>"),
};

// The totals template the same way: before the count, the three people totals, the amount
// twice and the date.
const QString totalsPieces[] = {
    QStringLiteral("<tr>\r\n"
                   "  <td align=\"center\" bgcolor=\"#99CC66\">合计</td>\r\n"
                   "  <td align=\"center\" bgcolor=\"#99CC66\">"),
    QStringLiteral("</td>\r\n"
                   "  <td align=\"center\" bgcolor=\"#99CC66\">总人数"),
    QStringLiteral("位</td>\r\n"
                   "  <td align=\"center\" bgcolor=\"#99CC66\">成人"),
    QStringLiteral("位</td>\r\n"
                   "  <td align=\"center\" bgcolor=\"#99CC66\">儿童"),
    QStringLiteral("位</td>\r\n"
                   "  <td align=\"center\" bgcolor=\"#99CC66\">"),
    QStringLiteral("</td>\r\n"
                   "  <td align=\"center\" bgcolor=\"#99CC66\">今日收入："),
    QStringLiteral("元</td>\r\n"
                   "</tr>\r\n"
                   "</table>\r\n"
                   "</center></div>\r\n"
                   "\r\n"
                   "<p align=\"center\">账单生成时间："),
    QStringLiteral("</p>\r\n"
                   "</body>\r\n"
                   "</html>"),
};

// The total plus the number, truncated toward zero into 32 bits (held at the ends of the
// range rather than wrapping round).
qint32 AddTruncated(qint32 total, double number)
{
    const double sum = std::trunc(double(total) + number);
    if (sum >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (sum <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(sum);
}

QString StoredDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

BillReportResult WriteReport(Recordset &bills, const QString &runFolder, const QDate &today)
{
    BillReportResult result;
    result.rows = ReadBillRows(bills);
    result.totals = SumBills(result.rows);
    result.status = WriteReportFile(BillReportPath(runFolder),
                                    BillReportText(result.rows, result.totals, today),
                                    "bill report: cannot write")
        ? BillReportStatus::Written
        : BillReportStatus::FileFailed;
    return result;
}

} // namespace

QString BillReportPath(const QString &runFolder)
{
    return runFolder + QStringLiteral("/账单.htm");
}

bool OpenTodaysBills(Recordset &bills, const QDate &today)
{
    // Date texts as bounds also take a 时间 stored as a date alone.
    return bills.Open(QStringLiteral("SELECT * FROM 账单 WHERE 时间 >= ? AND 时间 < ? "
                                     "ORDER BY 编号 DESC"),
                      {StoredDate(today), StoredDate(today.addDays(1))});
}

bool OpenBillsBetween(Recordset &bills, const QDate &start, const QDate &end)
{
    // The start date alone sorts before every time of its day, so a 时间 stored as a date
    // alone counts as its midnight at both ends.
    return bills.Open(QStringLiteral("SELECT * FROM 账单 WHERE 时间 BETWEEN ? AND ?"),
                      {StoredDate(start), QString(StoredDate(end) + QStringLiteral(" 00:00:00"))});
}

QVector<BillReportRow> ReadBillRows(Recordset &bills)
{
    QVector<BillReportRow> rows;
    const int count = bills.RecordCount();
    rows.reserve(count);
    bills.First();
    for (int i = 0; i < count; ++i) {
        rows.append({bills.ReadText(QStringLiteral("编号")), bills.ReadText(QStringLiteral("桌号")),
                     bills.ReadText(QStringLiteral("人次")), bills.ReadText(QStringLiteral("成人")),
                     bills.ReadText(QStringLiteral("儿童")), bills.ReadText(QStringLiteral("价格")),
                     bills.ReadText(QStringLiteral("流水编号")),
                     bills.ReadText(QStringLiteral("时间"))});
        bills.Next();
    }
    bills.Close();
    return rows;
}

BillTotals SumBills(const QVector<BillReportRow> &rows)
{
    BillTotals totals;
    totals.billCount = int(rows.size());
    for (const BillReportRow &row : rows) {
        totals.diners = AddTruncated(totals.diners, TextToNumber(row.diners));
        totals.adults = AddTruncated(totals.adults, TextToNumber(row.adults));
        totals.children = AddTruncated(totals.children, TextToNumber(row.children));
        totals.amount = float(double(totals.amount) + TextToNumber(row.price));
    }
    return totals;
}

QString BillReportText(const QVector<BillReportRow> &rows, const BillTotals &totals,
                       const QDate &today)
{
    QString html = headerTemplate;
    html.reserve(headerTemplate.size() + rows.size() * 320 + 600);
    int i = 1;
    for (const BillReportRow &row : rows) {
        html += rowPieces[0];
        html += QString::number(i++);
        const QString *fields[]
            = {&row.tableNumber, &row.diners, &row.adults, &row.children, &row.price, &row.serial};
        for (int k = 0; k < 6; ++k) {
            html += rowPieces[k + 1];
            html += EscapeHtml(*fields[k]);
        }
        html += rowPieces[7];
    }
    const QString amount = SingleToText(totals.amount);
    const QString values[] = {QString::number(totals.billCount),
                              QString::number(totals.diners),
                              QString::number(totals.adults),
                              QString::number(totals.children),
                              amount,
                              amount,
                              DateText(today)};
    for (int k = 0; k < 7; ++k) {
        html += totalsPieces[k];
        html += values[k];
    }
    html += totalsPieces[7];
    return html;
}

BillReportResult BuildTodaysBillReport(DatabaseConnection &connection, const QString &runFolder)
{
    const QDate today = CurrentDateTime().date();
    Recordset bills;
    bills.Bind(&connection);
    if (!OpenTodaysBills(bills, today)) {
        qCWarning(lcOffice) << "bill report: cannot read today's bills:" << bills.LastError();
        return {};
    }
    return WriteReport(bills, runFolder, today);
}

BillReportResult BuildBillReportBetween(DatabaseConnection &connection, const QString &runFolder,
                                        const QDate &start, const QDate &end)
{
    Recordset bills;
    bills.Bind(&connection);
    if (!OpenBillsBetween(bills, start, end)) {
        qCWarning(lcOffice) << "bill report: cannot read the bills from" << start << "to" << end
                            << bills.LastError();
        return {};
    }
    return WriteReport(bills, runFolder, CurrentDateTime().date());
}
