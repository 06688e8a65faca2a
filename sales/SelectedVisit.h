#pragma once

#include <QList>
#include <QString>

// One 账单 row of a visit, as the panel's bill-row list shows it.
struct VisitBillRow
{
    QString id; // 编号
    QString diners; // 人次
    QString price; // 价格
    QString deposit; // 押金

    bool operator==(const VisitBillRow &) const = default;
};

// One 酒水账单 row of a visit, as the panel's goods list shows it.
struct VisitGoodsLine
{
    QString id; // 编号
    QString name; // 商品名称
    QString amount; // 商品价格: the line amount
    QString quantity; // 数量
    QString unit; // 单位

    bool operator==(const VisitGoodsLine &) const = default;
};

// The table the cashier has chosen and its current visit, read from the database
// (ReadVisitOfTable) whenever the table is selected or shown again after a refresh or a change.
// The main window shows it on its panel and hands it at creation to the open-table, purchase
// and change-table windows and to the reprint ticket; none of them reads another window's
// widgets to learn the table or the visit.
struct SelectedVisit
{
    QString tableId; // 桌台.编号
    QString tableNumber; // 桌台.桌号
    QString status; // 桌台.状态
    QString serial; // 流水编号 of the visit; empty for a table that holds none
    QString start; // the visit's start, as stored
    QString deposit; // 押金
    QString total; // 账单.价格 of the chosen bill row
    QString billId; // 账单.编号 of the chosen bill row; empty when the visit has none
    QList<VisitBillRow> billRows; // the visit's 账单 rows, ascending 编号
    QList<VisitGoodsLine> goodsLines; // the visit's 酒水账单 rows, ascending 编号

    bool operator==(const SelectedVisit &) const = default;
};
