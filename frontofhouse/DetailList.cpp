/*
 * Mirrors a SaleGoodsLines into the list by rewriting rows in place and deleting surplus rows from
 * the end. It also maps the current item back to a line index.
 */
#include "frontofhouse/DetailList.h"

#include <QTreeWidget>

void ShowDetailLines(QTreeWidget *list, const SaleGoodsLines &lines)
{
    const QVector<DetailLine> &shown = lines.Lines();
    // Surplus rows go from the end so rows 0..n-1 keep their items; for example, 5 rows and 3
    // lines leaves rows 0 to 2 and deletes 3 and 4.
    while (list->topLevelItemCount() > shown.size())
        delete list->topLevelItem(list->topLevelItemCount() - 1);
    for (int row = 0; row < shown.size(); ++row) {
        QTreeWidgetItem *item = list->topLevelItem(row);
        if (!item)
            item = new QTreeWidgetItem(list);
        const DetailLine &line = shown[row];
        item->setText(DetailColumn::id, line.goodsId);
        item->setText(DetailColumn::name, line.goodsName);
        item->setText(DetailColumn::amount, line.amount);
        item->setText(DetailColumn::quantity, line.quantity);
        item->setText(DetailColumn::unit, line.unit);
        item->setText(DetailColumn::stock, line.stockSeen);
    }
}

int CurrentDetailRow(const QTreeWidget *list)
{
    QTreeWidgetItem *item = list->currentItem();
    return item ? list->indexOfTopLevelItem(item) : -1;
}
