#pragma once

#include "frontofhouse/PickedGoods.h"
#include "sales/DetailLine.h"

#include <QString>
#include <QVector>

class QTreeWidget;

// The goods lines of a sale, as the list view 商品明细表 of a sales window holds them: one
// row per goods name, in the order of first addition, all cells texts.
namespace DetailColumn {
inline constexpr int id = 0; // 编号 of the goods
inline constexpr int name = 1; // 商品名称, the merge key
inline constexpr int amount = 2; // line amount (quantity × unit price, summed by merges)
inline constexpr int quantity = 3; // quantity (summed by merges)
inline constexpr int unit = 4; // 单位
inline constexpr int stock = 5; // stock seen when the row was first added
inline constexpr int count = 6;
} // namespace DetailColumn

// The rows of a detail list, first to last.
QVector<DetailLine> ReadDetailLines(const QTreeWidget *list);

// Whether the quantity typed fits the stock seen at pick time; both as whole numbers
// truncated toward zero, so a stock of "2.5" allows 2. Goods already in the list are not
// counted.
bool StockCoversQuantity(const PickedGoods &goods, const QString &quantityText);

// The message for a quantity above the stock.
QString StockShortMessage(const PickedGoods &goods);

// Turns goods.goodsPrice into the line amount (quantity × unit price), then appends a row
// for goods.goodsName or merges into the first row of the same name (amounts and
// quantities added; 编号, 单位 and the stock column of the first row kept).
void AddGoodsLine(QTreeWidget *list, PickedGoods &goods, const QString &quantityText);

// The sum of the line amounts as the sales windows show it: exact to the cent.
QString DetailListGoodsTotalText(const QTreeWidget *list);
