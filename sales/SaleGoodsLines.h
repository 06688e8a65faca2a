#pragma once

#include "sales/DetailLine.h"

#include <QString>
#include <QVector>

// One row of the goods a sales window picks from (商品), all texts as stored.
struct GoodsPickRow
{
    QString goodsId; // 编号; the merge key of the goods lines
    QString goodsName; // 商品名称
    QString goodsPrice; // 商品价格, the unit price
    QString stockQuantity; // 数量 when the goods were read
    QString goodsUnit; // 单位
    QString supplierName; // 提供商姓名
    QString supplierPhone; // 提供商电话

    bool operator==(const GoodsPickRow &) const = default;
};

// Whether any stock is left to pick from: the stock as a whole number truncated toward zero
// is not 0.
bool HasStockLeft(const GoodsPickRow &goods);

// The message for goods picked with no stock left.
QString NoStockMessage(const GoodsPickRow &goods);

// The message for a quantity above the stock.
QString StockShortMessage(const GoodsPickRow &goods);

// The goods lines of a sale being made: one line per goods (编号), in the order of first
// addition, all texts. Goods of the same name but another 编号 have lines of their own, so
// that the sale lowers the stock of each.
class SaleGoodsLines
{
public:
    SaleGoodsLines() = default;
    explicit SaleGoodsLines(QVector<DetailLine> lines) : lines(std::move(lines)) { }

    const QVector<DetailLine> &Lines() const { return lines; }
    bool IsEmpty() const { return lines.isEmpty(); }

    // Whether the stock seen when the goods were read covers the quantity together with what
    // the line of the same goods already holds; all as whole numbers truncated toward zero,
    // so a stock of "2.5" allows 2.
    bool StockCovers(const GoodsPickRow &goods, const QString &quantityText) const;

    // Adds quantity × unit price of the goods as a new last line, or merges it into the line
    // of the same goods: its amount and quantity are added, its name, 单位 and stock seen stay
    // those of the first addition.
    void Add(const GoodsPickRow &goods, const QString &quantityText);

    // Removes the line at the row; a row outside the lines changes nothing.
    void RemoveAt(int row);

    // The sum of the line amounts, exact to the cent ("0" for no lines).
    QString TotalText() const;

    bool operator==(const SaleGoodsLines &) const = default;

private:
    QVector<DetailLine> lines;
};
