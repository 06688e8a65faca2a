/*
 * Reads goods, members and a table's current visit from the database into plain text rows for the
 * sales windows, and logs each failed read under lcSales. Each read either binds a Recordset and
 * reads columns by name, or runs ForEachRow and decodes raw columns by position. ReadVisitOfTable
 * copies the floor row's columns and then fetches the visit's bill rows and goods lines through
 * VisitLinesOfSerial. It then calls ChooseBillRow, so the first bill row, if any, becomes the
 * chosen one.
 */
#include "sales/SalesQueries.h"

#include "data/Database.h"
#include "data/LiteralLike.h"
#include "sales/FloorWatch.h"
#include "sales/SalesLog.h"

namespace {

// Logs the recordset's error only when the open failed, and returns the flag so that callers can
// test and log in one condition.
bool Opened(Recordset &recordset, bool opened, const char *what)
{
    if (!opened)
        qCWarning(lcSales) << "reading" << what << "failed:" << recordset.LastError();
    return opened;
}

// The view's size is passed explicitly, so the raw column text needs no terminator.
QString TextOf(const RawRow &row, int column)
{
    const QByteArrayView text = row.Text(column);
    return QString::fromUtf8(text.data(), text.size());
}

} // namespace

QVector<GoodsPickRow> ReadGoodsForPick(DatabaseConnection &connection, const QString &searchText)
{
    Recordset goods;
    goods.Bind(&connection);
    // An empty search opens the whole table by name; otherwise the pattern from
    // ContainsLikePattern, with backslash as its escape, keeps only rows whose 拼音 contains the
    // typed text.
    const bool opened = searchText.isEmpty()
        ? goods.Open(QStringLiteral("商品"))
        : goods.Open(QStringLiteral("SELECT * FROM 商品 WHERE 拼音 LIKE ? ESCAPE '\\' "
                                    "ORDER BY 编号"),
                     {ContainsLikePattern(searchText)});
    QVector<GoodsPickRow> rows;
    if (!Opened(goods, opened, "the goods"))
        return rows;
    // Each field is read by column name, in the member order of GoodsPickRow.
    for (; !goods.EndOfData(); goods.Next()) {
        const auto text
            = [&](const char *column) { return goods.ReadText(QString::fromUtf8(column)); };
        rows.push_back({text("编号"), text("商品名称"), text("商品价格"), text("数量"),
                        text("单位"), text("提供商姓名"), text("提供商电话")});
    }
    return rows;
}

std::optional<QVector<MemberCardRow>> ReadMembersByCard(DatabaseConnection &connection,
                                                        const QString &card)
{
    Recordset members;
    members.Bind(&connection);
    // Equality, not LIKE: a card is its member's card exactly, letter case included.
    if (!Opened(
            members,
            members.Open(QStringLiteral("SELECT * FROM 会员 WHERE 卡号 = ? ORDER BY id"), {card}),
            "the members"))
        return std::nullopt;
    QVector<MemberCardRow> rows;
    for (; !members.EndOfData(); members.Next()) {
        const auto text
            = [&](const char *column) { return members.ReadText(QString::fromUtf8(column)); };
        rows.push_back({text("id"), text("卡号"), text("姓名"), text("消费积分"), text("消费次数"),
                        text("消费金额")});
    }
    return rows;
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
            // The first column tells which half of the union a row came from: "0" means a bill
            // row, anything else a goods line. The bill half's NULL sixth column exists only so
            // that both halves have the same number of columns.
            if (row.Text(0) == "0")
                lines.billRows.append(
                    {TextOf(row, 1), TextOf(row, 2), TextOf(row, 3), TextOf(row, 4)});
            else
                lines.goodsLines.append({TextOf(row, 1), TextOf(row, 2), TextOf(row, 3),
                                         TextOf(row, 4), TextOf(row, 5)});
            // Returning true tells ForEachRow to go on to the next row.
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
    // A table without a serial gets no lines. A failed read has already been logged and yields
    // empty lists through value_or.
    if (!table.serial.isEmpty()) {
        const VisitLines lines
            = VisitLinesOfSerial(connection, table.serial).value_or(VisitLines());
        visit.billRows = lines.billRows;
        visit.goodsLines = lines.goodsLines;
    }
    // When there are no bill rows, the empty id chooses none, so billId and total stay empty.
    ChooseBillRow(visit, visit.billRows.isEmpty() ? QString() : visit.billRows.first().id);
    return visit;
}

void ChooseBillRow(SelectedVisit &visit, const QString &billId)
{
    // Both fields are cleared first, so an id that is not found leaves no row chosen rather than
    // the row chosen before.
    visit.billId.clear();
    visit.total.clear();
    for (const VisitBillRow &row : std::as_const(visit.billRows)) {
        // An empty billId never matches, not even a row whose 编号 is empty.
        if (!billId.isEmpty() && row.id == billId) {
            visit.billId = row.id;
            visit.total = row.price;
            return;
        }
    }
}
