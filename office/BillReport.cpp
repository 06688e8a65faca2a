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
#include <optional>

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

// A whole number written plainly ("12"), as the program writes counts; other texts are left to
// TextToNumber.
std::optional<qint32> PlainWhole(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    qint32 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The cents of an amount written plainly ("-94.8", "128", "0.05"): exactly those of its
// decimal text; other texts are left to TextToNumber and RoundToCent.
std::optional<qint64> PlainCents(QByteArrayView text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == '-';
    if (negative)
        ++i;
    qint64 whole = 0;
    int wholeDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++wholeDigits)
        whole = whole * 10 + (text[i] - '0');
    if (wholeDigits == 0 || wholeDigits > 13)
        return std::nullopt;
    qint64 cents = whole * 100;
    if (i < text.size()) {
        const qsizetype decimals = text.size() - i - 1;
        if (text[i] != '.' || decimals < 1 || decimals > 2)
            return std::nullopt;
        for (qsizetype k = 1; k <= decimals; ++k) {
            const char c = text[i + k];
            if (c < '0' || c > '9')
                return std::nullopt;
            cents += (c - '0') * (k == 1 ? 10 : 1);
        }
    }
    return negative ? -cents : cents;
}

qint32 AddCount(qint32 total, QByteArrayView text)
{
    const std::optional<qint32> plain = PlainWhole(text);
    return AddTruncated(
        total, plain ? double(*plain) : TextToNumber(QString::fromUtf8(text.data(), text.size())));
}

// Adds one bill, its 人次, 成人, 儿童 and 价格 texts, to the totals.
void AddToTotals(BillTotals &totals, QByteArrayView diners, QByteArrayView adults,
                 QByteArrayView children, QByteArrayView price)
{
    ++totals.billCount;
    totals.diners = AddCount(totals.diners, diners);
    totals.adults = AddCount(totals.adults, adults);
    totals.children = AddCount(totals.children, children);
    const std::optional<qint64> plain = PlainCents(price);
    totals.amountCents += plain
        ? *plain
        : qint64(std::llround(
            RoundToCent(TextToNumber(QString::fromUtf8(price.data(), price.size()))) * 100));
}

// The page, built from the cells' own UTF-8 bytes. The row template is ASCII, which GBK
// writes alike, so only the header, the totals and the cells that are not ASCII go through
// the converter, each on its own: the encoding has no state, so the bytes are those of the
// whole page converted at once.
class BillPage
{
public:
    explicit BillPage(bool toGbk) : toGbk(toGbk) { page = Encoded(headerTemplate); }

    void AddRow(int number, const QByteArrayView (&cells)[6])
    {
        page += rowPieces[0];
        page += QByteArray::number(number);
        for (int k = 0; k < 6; ++k) {
            page += rowPieces[k + 1];
            AppendCell(cells[k]);
        }
        page += rowPieces[7];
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
        QByteArray utf8;
        for (int k = 0; k < 7; ++k) {
            utf8 += totalsPieces[k];
            utf8 += values[k];
        }
        utf8 += totalsPieces[7];
        page += Encoded(utf8);
    }

    // GBK, or UTF-8 for a page made as text.
    const QByteArray &Bytes() const { return page; }

private:
    QByteArray Encoded(QByteArrayView utf8) const
    {
        return toGbk ? ToGbk(QString::fromUtf8(utf8)) : utf8.toByteArray();
    }

    void AppendCell(QByteArrayView text)
    {
        bool ascii = true;
        for (const char c : text)
            ascii = ascii && (uchar(c) < 0x80);
        if (ascii || !toGbk) {
            AppendEscaped(page, text);
            return;
        }
        QByteArray escaped;
        AppendEscaped(escaped, text);
        page += Encoded(escaped);
    }

    // &, <, >, " as character references. Their bytes never occur inside a UTF-8 sequence, so
    // the bytes can be looked at one by one.
    static void AppendEscaped(QByteArray &out, QByteArrayView text)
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
            out.append(from, p - from);
            out.append(entity);
            from = p + 1;
        }
        out.append(from, end - from);
    }

    const bool toGbk;
    QByteArray page;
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
        QByteArrayView cells[8];
        for (int k = 0; k < 8; ++k)
            cells[k] = bill.Text(k);
        const QByteArrayView pageCells[6]
            = {cells[1], cells[2], cells[3], cells[4], cells[5], cells[6]};
        page.AddRow(int(result.rows.size()) + 1, pageCells);
        AddToTotals(result.totals, cells[2], cells[3], cells[4], cells[5]);
        result.rows.Append(cells);
        return true;
    });
    if (!read) {
        qCWarning(lcOffice) << "bill report: cannot read the bills:" << connection.LastError();
        return {};
    }
    page.AddTotals(result.totals, today);
    result.status
        = WriteReportBytes(BillReportPath(runFolder), page.Bytes(), "bill report: cannot write")
        ? BillReportStatus::Written
        : BillReportStatus::FileFailed;
    return result;
}

// The share of the bills whose 时间 lies in [from, to), estimated from bills spread evenly
// over the 编号 range, each found through the key: a few dozen look-ups whatever the table's
// size (min and max each in a query of its own, which reads one end of the key; together they
// would read the whole table). Nothing in the range, or a failed read, gives 0.
double EstimatedShareOfBills(DatabaseConnection &connection, const QVariantList &bounds)
{
    double share = 0;
    if (!connection.IsOpen())
        return share;
    connection.ForEachRow(
        QStringLiteral("WITH RECURSIVE sample(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM sample "
                       "WHERE k < 63), ends(low, high) AS (SELECT (SELECT min(编号) FROM 账单), "
                       "(SELECT max(编号) FROM 账单)) "
                       "SELECT count(t), total(t >= ? AND t < ?) FROM (SELECT (SELECT 时间 FROM "
                       "账单 WHERE 编号 >= low + (high - low) * k / 63 ORDER BY 编号 LIMIT 1) "
                       "AS t FROM sample, ends)"),
        bounds, [&share](const RawRow &row) {
            const double sampled = row.Text(0).toDouble();
            if (sampled > 0)
                share = row.Text(1).toDouble() / sampled;
            return true;
        });
    return share;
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
        AddToTotals(totals, row.diners.toUtf8(), row.adults.toUtf8(), row.children.toUtf8(),
                    row.price.toUtf8());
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
    return QString::fromUtf8(page.Bytes());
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
    // of entry, whichever way the engine reads. A range of half of the bills or more is read
    // faster by one pass over the table, already in 编号 order, than through the 时间 index and
    // a sort of what it found; below about 40 % the index is the faster.
    const QVariantList bounds{StoredDate(start), StoredDate(end.addDays(1))};
    const bool scan = EstimatedShareOfBills(connection, bounds) >= 0.5;
    return BuildReport(connection, runFolder,
                       billColumns + (scan ? QStringLiteral("NOT INDEXED ") : QString())
                           + QStringLiteral("WHERE 时间 >= ? AND 时间 < ? ORDER BY 编号"),
                       bounds, today.isValid() ? today : CurrentDateTime().date(), stop);
}
