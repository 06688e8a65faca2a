#pragma once

#include "sales/SaleGoodsLines.h"

#include <QIcon>
#include <QVector>

class QTreeWidget;
class QWidget;

// The goods list a sales window picks from shows rows read by ReadGoodsForPick.

// Replaces the list's rows with the goods rows, columns 编号, 商品名称, 商品价格, 数量, 单位,
// 提供商姓名 and 提供商电话. A non-null icon goes beside each name.
void ShowGoodsPickList(QTreeWidget *list, const QVector<GoodsPickRow> &goods,
                       const QIcon &nameIcon = {});

// The goods row of the list's current row into the picked record. False, after its message,
// when the row has no stock left or no name; also false when no row is current.
bool PickGoodsRow(const QTreeWidget *list, const QVector<GoodsPickRow> &goods, GoodsPickRow &picked,
                  QWidget *messageParent);
