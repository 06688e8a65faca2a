#pragma once

#include <QIcon>
#include <QString>

class QTreeWidget;
class QWidget;
struct PickedGoods;

// The goods list a sales window picks from, read through sharedDatabase.记录集1.

// Opens every 商品 row when the search text is empty, else those whose 拼音 contains the
// text taken literally ("%" and "_" typed match only themselves).
void OpenGoodsRows(const QString &searchText);

// Replaces the list's rows with the open goods rows, columns 编号, 商品名称, 商品价格, 数量,
// 单位, 提供商姓名 and 提供商电话, then closes them. A non-null icon goes beside each name.
void FillGoodsPickList(QTreeWidget *list, const QIcon &nameIcon = {});

// Copies the list's current row into the picked record. False, after its message, when the
// row has no stock left or no name; also false when no row is current.
bool PickGoodsRow(const QTreeWidget *list, PickedGoods &picked, QWidget *messageParent);
