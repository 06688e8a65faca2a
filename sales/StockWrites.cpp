/*
 * Writes a sale's goods lines: each line lowers the stock of its goods row, and each line adds one
 * 酒水账单 row under the serial. Both loops stop at the first failed statement, leaving the caller's
 * transaction to undo what was written before it.
 */
#include "sales/StockWrites.h"

#include "data/Database.h"
#include "data/NumberText.h"

namespace {

bool LowerLineStock(DatabaseConnection &connection, const DetailLine &line)
{
    const QVariant goodsId = WholeParameter(line.goodsId);
    Recordset goods;
    goods.Bind(&connection);
    if (!goods.Open(QStringLiteral("SELECT 数量 FROM 商品 WHERE 编号 = ?"), {goodsId}))
        return false;
    if (goods.EndOfData())
        return true; // the goods row has gone meanwhile: nothing to lower
    // The stock is read and the new value written as a difference. For example, a stored "10" and
    // a line quantity of "3" write NumberToText(7). The recordset is closed before the UPDATE runs
    // on the same connection.
    const double stock = TextToNumber(goods.ReadText(QStringLiteral("数量")));
    goods.Close();
    return connection.Execute(QStringLiteral("UPDATE 商品 SET 数量 = ? WHERE 编号 = ?"),
                              {NumberToText(stock - TextToNumber(line.quantity)), goodsId});
}

} // namespace

bool LowerStockOfLines(DatabaseConnection &connection, const QVector<DetailLine> &lines)
{
    for (const DetailLine &line : lines) {
        if (!LowerLineStock(connection, line))
            return false;
    }
    return true;
}

bool InsertDrinkBillRows(DatabaseConnection &connection, const QVector<DetailLine> &lines,
                         const QString &serial)
{
    // Lines are inserted in order; when one fails, the rows already inserted are left to the
    // caller's transaction.
    for (const DetailLine &line : lines) {
        if (!connection.Execute(
                QStringLiteral("INSERT INTO 酒水账单 (商品名称, 商品价格, 数量, 单位, 流水编号) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {line.goodsName, line.amount, line.quantity, line.unit, serial}))
            return false;
    }
    return true;
}
