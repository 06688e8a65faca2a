#include "frontofhouse/FloorLists.h"

#include "data/Database.h"
#include "frontofhouse/TableStatusIcons.h"
#include "sales/FloorWatch.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// A list that was cleared would make its first row current when it next gets the focus (a
// closed dialog gives it back), which would select a table nobody chose. Saying "no current
// row" explicitly stops that.
void ForgetCurrentRow(QAbstractItemView *list)
{
    list->setCurrentIndex(QModelIndex());
}

// Appends one row per record with the named columns as texts, then closes the recordset.
void FillRows(QTreeWidget *list, Recordset &recordset, const QStringList &columns,
              int pictureColumn = -1, const QIcon &picture = {})
{
    const QSignalBlocker blocker(list);
    list->clear();
    QList<QTreeWidgetItem *> rows;
    for (; !recordset.EndOfData(); recordset.Next()) {
        QStringList texts;
        texts.reserve(columns.size());
        for (const QString &column : columns)
            texts.append(recordset.ReadText(column));
        auto *row = new QTreeWidgetItem(texts);
        if (pictureColumn >= 0)
            row->setIcon(pictureColumn, picture);
        rows.append(row);
    }
    list->addTopLevelItems(rows);
    ForgetCurrentRow(list);
    recordset.Close();
}

} // namespace

void RebuildTableList(QListWidget *tableList, const FloorTables &floor, const QColor &textColour)
{
    const QSignalBlocker blocker(tableList);
    tableList->clear();
    for (const FloorTable &table : floor.tables) {
        auto *item = new QListWidgetItem(table.number);
        item->setData(tableListStatusRole, table.readStatus);
        item->setData(tableListTimeRole, table.start);
        item->setForeground(textColour);
        item->setData(tableListPictureRole, table.picture);
        if (table.picture != noTablePicture)
            item->setIcon(TableStatusIcon(table.picture));
        tableList->addItem(item);
    }
    ForgetCurrentRow(tableList);
}

void RebuildSeatList(QTreeWidget *seatList, const FloorTables &floor)
{
    const QSignalBlocker blocker(seatList);
    seatList->clear();
    QList<QTreeWidgetItem *> rows;
    for (const FloorTable &table : floor.tables)
        rows.append(new QTreeWidgetItem({table.id, table.number, table.status, table.serial,
                                         table.start, table.seats, table.deposit, table.amount}));
    seatList->addTopLevelItems(rows);
    ForgetCurrentRow(seatList);
}

void FillBillRows(QTreeWidget *billRowList, Recordset &recordset)
{
    static const QStringList columns{QStringLiteral("编号"), QStringLiteral("人次"),
                                     QStringLiteral("价格"), QStringLiteral("押金")};
    FillRows(billRowList, recordset, columns);
}

void FillGoodsRows(QTreeWidget *goodsList, Recordset &recordset)
{
    static const QStringList columns{QStringLiteral("编号"), QStringLiteral("商品名称"),
                                     QStringLiteral("商品价格"), QStringLiteral("数量"),
                                     QStringLiteral("单位")};
    FillRows(goodsList, recordset, columns, 1, FloorGoodsIcon());
}

void ClearRowsQuietly(QTreeWidget *list)
{
    const QSignalBlocker blocker(list);
    list->clear();
    ForgetCurrentRow(list);
}
