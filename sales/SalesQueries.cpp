#include "sales/SalesQueries.h"

#include "data/Database.h"
#include "data/LiteralLike.h"
#include "sales/FloorWatch.h"
#include "sales/SalesLog.h"

namespace {

bool Opened(Recordset &recordset, bool opened, const char *what)
{
    if (!opened)
        qCWarning(lcSales) << "reading" << what << "failed:" << recordset.LastError();
    return opened;
}

QString TextOf(const RawRow &row, int column)
{
    const QByteArrayView text = row.Text(column);
    return QString::fromUtf8(text.data(), text.size());
}

} // namespace

bool OpenGoodsForPick(Recordset &goods, const QString &searchText)
{
    if (searchText.isEmpty())
        return Opened(goods, goods.Open(QStringLiteral("商品")), "the goods");
    return Opened(goods,
                  goods.Open(QStringLiteral("SELECT * FROM 商品 WHERE 拼音 LIKE ? ESCAPE '\\' "
                                            "ORDER BY 编号"),
                             {ContainsLikePattern(searchText)}),
                  "the goods");
}

bool OpenMembersByCard(Recordset &members, const QString &card)
{
    // Equality, not LIKE: a card is its member's card exactly, letter case included.
    return Opened(
        members,
        members.Open(QStringLiteral("SELECT * FROM 会员 WHERE 卡号 = ? ORDER BY id"), {card}),
        "the members");
}

// A serial is matched whole and exactly, by equality, so that the index on 流水编号 finds the
// visit's rows without reading every bill. One statement reads both tables: the bill rows
// first (marked 0), then the goods lines (marked 1), each in ascending 编号.
std::optional<VisitLines> VisitLinesOfSerial(DatabaseConnection &connection, const QString &serial)
{
    VisitLines lines;
    const bool read = connection.ForEachRow(
        QStringLiteral("SELECT 0, 编号, 人次, 价格, 押金, NULL FROM 账单 WHERE 流水编号 = ? "
                       "UNION ALL "
                       "SELECT 1, 编号, 商品名称, 商品价格, 数量, 单位 FROM 酒水账单 "
                       "WHERE 流水编号 = ? ORDER BY 1, 2"),
        {serial, serial}, [&](const RawRow &row) {
            if (row.Text(0) == "0")
                lines.billRows.append(
                    {TextOf(row, 1), TextOf(row, 2), TextOf(row, 3), TextOf(row, 4)});
            else
                lines.goodsLines.append({TextOf(row, 1), TextOf(row, 2), TextOf(row, 3),
                                         TextOf(row, 4), TextOf(row, 5)});
            return true;
        });
    if (!read) {
        qCWarning(lcSales) << "reading the bills and goods lines failed:" << connection.LastError();
        return std::nullopt;
    }
    return lines;
}

SelectedVisit ReadVisitOfTable(DatabaseConnection &connection, const FloorTable &table)
{
    SelectedVisit visit;
    visit.tableId = table.id;
    visit.tableNumber = table.number;
    visit.status = table.status;
    visit.serial = table.serial;
    visit.start = table.start;
    visit.deposit = table.deposit;
    if (!table.serial.isEmpty()) {
        const VisitLines lines
            = VisitLinesOfSerial(connection, table.serial).value_or(VisitLines());
        visit.billRows = lines.billRows;
        visit.goodsLines = lines.goodsLines;
    }
    ChooseBillRow(visit, visit.billRows.isEmpty() ? QString() : visit.billRows.first().id);
    return visit;
}

void ChooseBillRow(SelectedVisit &visit, const QString &billId)
{
    visit.billId.clear();
    visit.total.clear();
    for (const VisitBillRow &row : std::as_const(visit.billRows)) {
        if (!billId.isEmpty() && row.id == billId) {
            visit.billId = row.id;
            visit.total = row.price;
            return;
        }
    }
}

bool OpenTables(Recordset &tables)
{
    return Opened(tables, tables.Open(QStringLiteral("桌台")), "the tables");
}
