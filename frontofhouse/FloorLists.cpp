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
    list->clearSelection();
    list->setCurrentIndex(QModelIndex());
}

void SetWhenChanged(QListWidgetItem *item, int role, const QString &text)
{
    const QVariant shown = item->data(role);
    if (!shown.isValid() || shown.toString() != text)
        item->setData(role, text);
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

void UpdateTableList(QListWidget *tableList, const FloorTables &floor, const QColor &textColour)
{
    const QSignalBlocker blocker(tableList);
    const int count = int(floor.tables.size());
    while (tableList->count() > count)
        delete tableList->takeItem(tableList->count() - 1);
    const QBrush foreground(textColour);
    for (int row = 0; row < count; ++row) {
        const FloorTable &table = floor.tables.at(row);
        QListWidgetItem *item = tableList->item(row);
        if (!item) {
            item = new QListWidgetItem;
            tableList->addItem(item);
        }
        if (item->text() != table.number)
            item->setText(table.number);
        SetWhenChanged(item, tableListStatusRole, table.readStatus);
        SetWhenChanged(item, tableListTimeRole, table.start);
        if (item->foreground() != foreground)
            item->setForeground(foreground);
        const QVariant picture = item->data(tableListPictureRole);
        if (!picture.isValid() || picture.toInt() != table.picture) {
            item->setData(tableListPictureRole, table.picture);
            item->setIcon(table.picture != noTablePicture ? TableStatusIcon(table.picture)
                                                          : QIcon());
        }
    }
    ForgetCurrentRow(tableList);
}

void UpdateSeatList(QTreeWidget *seatList, const FloorTables &floor)
{
    const QSignalBlocker blocker(seatList);
    const int count = int(floor.tables.size());
    while (seatList->topLevelItemCount() > count)
        delete seatList->takeTopLevelItem(seatList->topLevelItemCount() - 1);
    QList<QTreeWidgetItem *> added;
    for (int row = 0; row < count; ++row) {
        const FloorTable &table = floor.tables.at(row);
        const QString texts[] = {table.id,    table.number, table.status,  table.serial,
                                 table.start, table.seats,  table.deposit, table.amount};
        QTreeWidgetItem *item = seatList->topLevelItem(row);
        if (!item) {
            added.append(new QTreeWidgetItem(QStringList(std::begin(texts), std::end(texts))));
            continue;
        }
        for (int column = 0; column < int(std::size(texts)); ++column) {
            if (item->text(column) != texts[column])
                item->setText(column, texts[column]);
        }
    }
    seatList->addTopLevelItems(added);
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
