#pragma once

#include "sales/SaleGoodsLines.h"

class QTreeWidget;

// The list view 商品明细表 of a sales window shows the goods lines of the sale being made:
// one row per line, in the lines' order, all cells texts. The window holds the lines; the
// list only shows them.
namespace DetailColumn {
inline constexpr int id = 0; // 编号 of the goods
inline constexpr int name = 1; // 商品名称
inline constexpr int amount = 2; // line amount
inline constexpr int quantity = 3; // quantity
inline constexpr int unit = 4; // 单位
inline constexpr int stock = 5; // stock seen when the line was first added
inline constexpr int count = 6;
} // namespace DetailColumn

// Shows the lines in the list; rows that stay keep their place, so the current row and the
// scroll position stay where they were.
void ShowDetailLines(QTreeWidget *list, const SaleGoodsLines &lines);

// The row of the list's current item, or -1 when none is current.
int CurrentDetailRow(const QTreeWidget *list);
