/*
 * Fills a goods tree from GoodsPickRow records, one row each in the records' order, and reads the
 * chosen row back by its top-level index into that same vector.
 */
#include "frontofhouse/GoodsPickList.h"

#include "platform/MessageBox.h"

#include <QTreeWidget>

void ShowGoodsPickList(QTreeWidget *list, const QVector<GoodsPickRow> &goods, const QIcon &nameIcon)
{
    list->clear();
    for (const GoodsPickRow &goodsRow : goods) {
        auto *row = new QTreeWidgetItem(list);
        // Seven texts are written left to right per row; the icon goes in column 1, beside the
        // name.
        int cell = 0;
        for (const QString &text :
             {goodsRow.goodsId, goodsRow.goodsName, goodsRow.goodsPrice, goodsRow.stockQuantity,
              goodsRow.goodsUnit, goodsRow.supplierName, goodsRow.supplierPhone})
            row->setText(cell++, text);
        if (!nameIcon.isNull())
            row->setIcon(1, nameIcon);
    }
}

bool PickGoodsRow(const QTreeWidget *list, const QVector<GoodsPickRow> &goods, GoodsPickRow &picked,
                  QWidget *messageParent)
{
    QTreeWidgetItem *row = list->currentItem();
    const int index = row ? list->indexOfTopLevelItem(row) : -1;
    // The row index doubles as the vector index, so the list must show exactly these goods; an
    // index outside the vector counts as nothing chosen.
    if (index < 0 || index >= goods.size())
        return false;
    picked = goods[index];
    if (!HasStockLeft(picked)) {
        ShowMessage(NoStockMessage(picked), MessageStyle::Information, QStringLiteral("库存不足"),
                    messageParent);
        return false;
    }
    if (picked.goodsName.isEmpty()) {
        ShowMessage(QStringLiteral("亲没有选择商品噢"), MessageStyle::Information, {},
                    messageParent);
        return false;
    }
    return true;
}
