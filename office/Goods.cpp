/*
 * Reads, searches, adds, changes and deletes rows of the 商品 table through a DatabaseConnection,
 * and hands every column back as text in a GoodsRecord. Both readers open a Recordset bound to the
 * connection and pass it to ReadRows, which walks it to the end and closes it. The writers check
 * their input first and then run one parameterised statement, logging failures under lcOffice.
 * Changes and deletions go through ChangeOneRow, which counts anything but exactly one changed row
 * as failure, so a key that matches nothing reports false.
 */
#include "office/Goods.h"

#include "data/Database.h"
#include "data/LiteralLike.h"
#include "office/OfficeLog.h"

namespace {

// Copies each row from the current position to the end of data, then closes the recordset. The
// braced initialiser fills GoodsRecord in member order, so the column list must follow the
// struct's order: id, name, price, quantity, pinyin, unit, supplier name, supplier phone.
QVector<GoodsRecord> ReadRows(Recordset &rows)
{
    QVector<GoodsRecord> goods;
    for (; !rows.EndOfData(); rows.Next()) {
        goods.append(
            {rows.ReadText(QStringLiteral("编号")), rows.ReadText(QStringLiteral("商品名称")),
             rows.ReadText(QStringLiteral("商品价格")), rows.ReadText(QStringLiteral("数量")),
             rows.ReadText(QStringLiteral("拼音")), rows.ReadText(QStringLiteral("单位")),
             rows.ReadText(QStringLiteral("提供商姓名")),
             rows.ReadText(QStringLiteral("提供商电话"))});
    }
    rows.Close();
    return goods;
}

// Runs a statement that must change exactly one row.
bool ChangeOneRow(DatabaseConnection &connection, const QString &sql, const QVariantList &values,
                  const char *what)
{
    // A failed statement and an unmatched key both return false but log differently. values.last()
    // is logged as the key because every caller binds the key last.
    if (!connection.Execute(sql, values)) {
        qCWarning(lcOffice) << what << "failed:" << connection.LastError();
        return false;
    }
    if (connection.ChangedRows() != 1) {
        qCWarning(lcOffice) << what << "found no goods row with key" << values.last();
        return false;
    }
    return true;
}

} // namespace

std::optional<QVector<GoodsRecord>> ReadAllGoods(DatabaseConnection &connection)
{
    Recordset rows;
    rows.Bind(&connection);
    // A failed open gives nullopt, so callers can tell a table that cannot be read from an empty
    // one, which gives an empty vector.
    if (!rows.Open(QStringLiteral("商品"))) {
        qCWarning(lcOffice) << "goods list: cannot read 商品:" << rows.LastError();
        return std::nullopt;
    }
    return ReadRows(rows);
}

std::optional<QVector<GoodsRecord>> SearchGoodsByPinyin(DatabaseConnection &connection,
                                                        const QString &text)
{
    Recordset rows;
    rows.Bind(&connection);
    // The pattern is bound as a parameter, with backslash declared as the LIKE escape character,
    // so the escaping that ContainsLikePattern applies takes effect; matches come back ordered by
    // 编号.
    if (!rows.Open(QStringLiteral("SELECT * FROM 商品 WHERE 拼音 LIKE ? ESCAPE '\\' "
                                  "ORDER BY 编号"),
                   {ContainsLikePattern(text)})) {
        qCWarning(lcOffice) << "goods search failed:" << rows.LastError();
        return std::nullopt;
    }
    return ReadRows(rows);
}

GoodsAddResult AddGoodsRow(DatabaseConnection &connection, const GoodsRecord &goods)
{
    // The checks run name, price, unit in turn, so when several are empty only the first is
    // reported. Only emptiness is tested: the price is stored as whatever text was given.
    if (goods.name.isEmpty())
        return GoodsAddResult::MissingName;
    if (goods.price.isEmpty())
        return GoodsAddResult::MissingPrice;
    if (goods.unit.isEmpty())
        return GoodsAddResult::MissingUnit;
    // 编号 is not in the column list, so the table assigns it and goods.id is ignored.
    if (!connection.Execute(QStringLiteral("INSERT INTO 商品 (商品名称, 商品价格, 单位, 拼音, "
                                           "提供商姓名, 提供商电话, 数量) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {goods.name, goods.price, goods.unit, goods.pinyin, goods.supplierName,
                             goods.supplierPhone, goods.quantity})) {
        qCWarning(lcOffice) << "adding goods failed:" << connection.LastError();
        return GoodsAddResult::Failed;
    }
    return GoodsAddResult::Added;
}

bool ModifyGoodsRow(DatabaseConnection &connection, const GoodsRecord &goods,
                    const QString &shownQuantity)
{
    if (goods.id.isEmpty())
        return false;
    // Example: the row was listed with 数量 10 and the till has since sold 2, leaving 8. If the form
    // still shows 10, this first statement leaves the 8 alone; if the user typed 15, the second
    // statement writes 15 over it.
    if (goods.quantity == shownQuantity) {
        return ChangeOneRow(connection,
                            QStringLiteral("UPDATE 商品 SET 商品名称 = ?, 商品价格 = ?, 拼音 = ?, "
                                           "单位 = ?, 提供商姓名 = ?, 提供商电话 = ? "
                                           "WHERE 编号 = ?"),
                            {goods.name, goods.price, goods.pinyin, goods.unit, goods.supplierName,
                             goods.supplierPhone, WholeParameter(goods.id)},
                            "changing goods");
    }
    return ChangeOneRow(connection,
                        QStringLiteral("UPDATE 商品 SET 商品名称 = ?, 商品价格 = ?, 拼音 = ?, "
                                       "单位 = ?, 数量 = ?, 提供商姓名 = ?, 提供商电话 = ? "
                                       "WHERE 编号 = ?"),
                        {goods.name, goods.price, goods.pinyin, goods.unit, goods.quantity,
                         goods.supplierName, goods.supplierPhone, WholeParameter(goods.id)},
                        "changing goods");
}

bool DeleteGoodsRow(DatabaseConnection &connection, const QString &id)
{
    // An empty key is refused before any statement runs.
    if (id.isEmpty())
        return false;
    return ChangeOneRow(connection, QStringLiteral("DELETE FROM 商品 WHERE 编号 = ?"),
                        {WholeParameter(id)}, "deleting goods");
}
