#pragma once

#include <QString>
#include <QVector>
#include <optional>

class DatabaseConnection;

// One row of 商品, every column as its text.
struct GoodsRecord
{
    QString id; // 编号
    QString name; // 商品名称
    QString price; // 商品价格
    QString quantity; // 数量: the whole stock on hand
    QString pinyin; // 拼音
    QString unit; // 单位
    QString supplierName; // 提供商姓名
    QString supplierPhone; // 提供商电话
};

// Every goods row in key order; none when the table cannot be read.
std::optional<QVector<GoodsRecord>> ReadAllGoods(DatabaseConnection &connection);

// Rows whose 拼音 contains the text anywhere, taken literally ("%" and "_" are no
// wildcards), ASCII letter case ignored; none when the query fails.
std::optional<QVector<GoodsRecord>> SearchGoodsByPinyin(DatabaseConnection &connection,
                                                        const QString &text);

enum class GoodsAddResult { MissingName, MissingPrice, MissingUnit, Added, Failed };

// Adds a row after checking that name, price and unit are not empty, in that order. The
// texts are stored as given; the quantity replaces nothing, it is the stock.
GoodsAddResult AddGoodsRow(DatabaseConnection &connection, const GoodsRecord &goods);

// Writes the columns of the row whose 编号 is goods.id. The stock is replaced by the quantity
// given only when that differs from shownQuantity, the stock the row had when it was listed:
// the till lowers the stock while the goods are on screen, and writing the shown figure back
// would undo its sales. False when no row has that key (or the key is no whole number).
bool ModifyGoodsRow(DatabaseConnection &connection, const GoodsRecord &goods,
                    const QString &shownQuantity);

// Deletes the row of that key; false when there is none.
bool DeleteGoodsRow(DatabaseConnection &connection, const QString &id);
