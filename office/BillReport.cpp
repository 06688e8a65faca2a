#include "office/BillReport.h"

#include "data/Database.h"
#include "data/DateTimeText.h"
#include "data/NumberText.h"
#include "office/OfficeLog.h"
#include "office/ReportFile.h"
#include "office/ReportTemplate.h"
#include "platform/Clock.h"
#include "platform/Gbk.h"

#include <cmath>
#include <limits>

namespace {

const QByteArray headerTemplate
    = QByteArrayLiteral("\r\n"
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
const QByteArray rowPieces[] = {
    QByteArrayLiteral("<tr>\r\n<td width=\"8%\" align=\"center\">"),
    QByteArrayLiteral("</td>\r\n<td width=\"12%\" align=\"center\">"),
    QByteArrayLiteral("</td>\r\n<td width=\"17%\" align=\"center\">"),
    QByteArrayLiteral("</td>\r\n<td width=\"13%\" align=\"center\">"),
    QByteArrayLiteral("</td>\r\n<td width=\"13%\" align=\"center\">"),
    QByteArrayLiteral("</td>\r\n<td width=\"14%\" align=\"center\">"),
    QByteArrayLiteral("</td>\r\n<td width=\"23%\" align=\"center\">"),
    QByteArrayLiteral("</td>\r\n</tr>"),
};

// The totals template the same way: before the count, the three people totals, the amount
// twice and the date.
const QByteArray totalsPieces[] = {
    QByteArrayLiteral("<tr>\r\n"
                      "  <td align=\"center\" bgcolor=\"#99CC66\">合计</td>\r\n"
                      "  <td align=\"center\" bgcolor=\"#99CC66\">"),
    QByteArrayLiteral("</td>\r\n"
                      "  <td align=\"center\" bgcolor=\"#99CC66\">总人数"),
    QByteArrayLiteral("位</td>\r\n"
                      "  <td align=\"center\" bgcolor=\"#99CC66\">成人"),
    QByteArrayLiteral("位</td>\r\n"
                      "  <td align=\"center\" bgcolor=\"#99CC66\">儿童"),
    QByteArrayLiteral("位</td>\r\n"
                      "  <td align=\"center\" bgcolor=\"#99CC66\">"),
    QByteArrayLiteral("</td>\r\n"
                      "  <td align=\"center\" bgcolor=\"#99CC66\">今日收入："),
    QByteArrayLiteral("元</td>\r\n"
                      "</tr>\r\n"
                      "</table>\r\n"
                      "</center></div>\r\n"
                      "\r\n"
                      "<p align=\"center\">账单生成时间："),
    QByteArrayLiteral("</p>\r\n"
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

// Adds one bill to the totals.
void AddToTotals(BillTotals &totals, const BillReportRow &row)
{
    ++totals.billCount;
    totals.diners = AddTruncated(totals.diners, TextToNumber(row.diners));
    totals.adults = AddTruncated(totals.adults, TextToNumber(row.adults));
    totals.children = AddTruncated(totals.children, TextToNumber(row.children));
    totals.amountCents += qint64(std::llround(RoundToCent(TextToNumber(row.price)) * 100));
}

// The page in UTF-8, built from the cells' own bytes; whole rows at a time go on into GBK, so
// the UTF-8 text of a year is never held at once.
class BillPage
{
public:
    explicit BillPage(bool toGbk) : toGbk(toGbk) { utf8 = headerTemplate; }

    void AddRow(int number, const QByteArrayView (&cells)[6])
    {
        utf8 += rowPieces[0];
        utf8 += QByteArray::number(number);
        for (int k = 0; k < 6; ++k) {
            utf8 += rowPieces[k + 1];
            AppendEscaped(cells[k]);
        }
        utf8 += rowPieces[7];
        if (toGbk && utf8.size() >= chunkBytes)
            Flush();
    }

    void AddTotals(const BillTotals &totals, const QDate &today)
    {
        const QByteArray amount = BillAmountText(totals.amountCents).toUtf8();
        const QByteArray values[] = {QByteArray::number(totals.billCount),
                                     QByteArray::number(totals.diners),
                                     QByteArray::number(totals.adults),
                                     QByteArray::number(totals.children),
                                     amount,
                                     amount,
                                     DateText(today).toUtf8()};
        for (int k = 0; k < 7; ++k) {
            utf8 += totalsPieces[k];
            utf8 += values[k];
        }
        utf8 += totalsPieces[7];
        if (toGbk)
            Flush();
    }

    QByteArray Gbk() const { return gbk; }
    QString Text() const { return QString::fromUtf8(utf8); }

private:
    static constexpr qsizetype chunkBytes = 1 << 20;

    // &, <, >, " as character references. Their bytes never occur inside a UTF-8 sequence, so
    // the bytes can be looked at one by one.
    void AppendEscaped(QByteArrayView text)
    {
        const char *from = text.data();
        const char *const end = from + text.size();
        for (const char *p = from; p != end; ++p) {
            const char *entity = nullptr;
            switch (*p) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '"':
                entity = "&quot;";
                break;
            default:
                continue;
            }
            utf8.append(from, p - from);
            utf8.append(entity);
            from = p + 1;
        }
        utf8.append(from, end - from);
    }

    // The text so far ends after a whole row, so no character is cut.
    void Flush()
    {
        gbk += ToGbk(QString::fromUtf8(utf8));
        utf8.clear();
    }

    const bool toGbk;
    QByteArray utf8;
    QByteArray gbk;
};

const QString billColumns
    = QStringLiteral("SELECT 编号, 桌号, 人次, 成人, 儿童, 价格, 流水编号, 时间 FROM 账单 ");

// Reads the bills of the query, writes the report and returns its rows and totals.
BillReportResult BuildReport(DatabaseConnection &connection, const QString &runFolder,
                             const QString &sql, const QVariantList &parameters, const QDate &today,
                             const std::stop_token &stop)
{
    BillReportResult result;
    BillPage page(true);
    const bool read = connection.ForEachRow(sql, parameters, [&](const RawRow &bill) {
        if ((result.rows.size() & 1023) == 0 && stop.stop_requested())
            return false;
        QByteArrayView cells[6];
        BillReportRow row;
        row.id = QString::fromUtf8(bill.Text(0));
        QString *const texts[]
            = {&row.tableNumber, &row.diners, &row.adults, &row.children, &row.price, &row.serial};
        for (int k = 0; k < 6; ++k) {
            cells[k] = bill.Text(k + 1);
            *texts[k] = QString::fromUtf8(cells[k]);
        }
        page.AddRow(int(result.rows.size()) + 1, cells);
        row.time = QString::fromUtf8(bill.Text(7));
        AddToTotals(result.totals, row);
        result.rows.append(std::move(row));
        return true;
    });
    if (!read) {
        qCWarning(lcOffice) << "bill report: cannot read the bills:" << connection.LastError();
        return {};
    }
    page.AddTotals(result.totals, today);
    result.status
        = WriteReportBytes(BillReportPath(runFolder), page.Gbk(), "bill report: cannot write")
        ? BillReportStatus::Written
        : BillReportStatus::FileFailed;
    return result;
}

} // namespace

QString BillReportPath(const QString &runFolder)
{
    return runFolder + QStringLiteral("/账单.htm");
}

QString BillAmountText(qint64 cents)
{
    return MoneyToText(double(cents) / 100);
}

BillTotals SumBills(const QVector<BillReportRow> &rows)
{
    BillTotals totals;
    for (const BillReportRow &row : rows)
        AddToTotals(totals, row);
    return totals;
}

QString BillReportText(const QVector<BillReportRow> &rows, const BillTotals &totals,
                       const QDate &today)
{
    BillPage page(false);
    int i = 1;
    for (const BillReportRow &row : rows) {
        const QByteArray texts[]
            = {row.tableNumber.toUtf8(), row.diners.toUtf8(), row.adults.toUtf8(),
               row.children.toUtf8(),    row.price.toUtf8(),  row.serial.toUtf8()};
        const QByteArrayView cells[6]
            = {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]};
        page.AddRow(i++, cells);
    }
    page.AddTotals(totals, today);
    return page.Text();
}

BillReportResult BuildTodaysBillReport(DatabaseConnection &connection, const QString &runFolder)
{
    const QDate today = CurrentDateTime().date();
    // Date texts as bounds also take a 时间 stored as a date alone.
    return BuildReport(connection, runFolder,
                       billColumns
                           + QStringLiteral("WHERE 时间 >= ? AND 时间 < ? ORDER BY 编号 DESC"),
                       {StoredDate(today), StoredDate(today.addDays(1))}, today, {});
}

BillReportResult BuildBillReportBetween(DatabaseConnection &connection, const QString &runFolder,
                                        const QDate &start, const QDate &end, const QDate &today,
                                        std::stop_token stop)
{
    // Up to the day after the end date, so the end date counts whole; 编号 order is the order
    // of entry, whichever index the engine walks.
    return BuildReport(connection, runFolder,
                       billColumns + QStringLiteral("WHERE 时间 >= ? AND 时间 < ? ORDER BY 编号"),
                       {StoredDate(start), StoredDate(end.addDays(1))},
                       today.isValid() ? today : CurrentDateTime().date(), stop);
}
