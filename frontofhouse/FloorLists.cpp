#include "frontofhouse/FloorLists.h"

#include "data/Database.h"
#include "frontofhouse/TableStatus.h"
#include "frontofhouse/TimeoutWatch.h"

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

const QString tablesTable = QStringLiteral("桌台");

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

QStringList RebuildTableList(QListWidget *tableList, Recordset &recordset, const QDateTime &now,
                             double limitMinutes, const QColor &textColour)
{
    // A table that cannot be opened leaves the recordset at its end: the list stays empty.
    recordset.Open(tablesTable);
    const QSignalBlocker blocker(tableList);
    tableList->clear();
    QStringList listed;
    for (; !recordset.EndOfData(); recordset.Next()) {
        const QString number = recordset.ReadText(QStringLiteral("桌号"));
        const QString status = recordset.ReadText(QStringLiteral("状态"));
        const QString start = recordset.ReadText(QStringLiteral("时间"));
        auto *item = new QListWidgetItem(number);
        item->setData(tableListStatusRole, status);
        item->setData(tableListTimeRole, start);
        item->setForeground(textColour);

        const WatchedTable watched = WatchTable(status, ElapsedMinutes(start, now), limitMinutes);
        // The change is stored when the recordset moves on or closes.
        if (!watched.statusToWrite.isEmpty())
            recordset.WriteField(QStringLiteral("状态"), watched.statusToWrite);
        if (watched.listed)
            listed.append(number);
        item->setData(tableListPictureRole, watched.picture);
        if (watched.picture != noTablePicture)
            item->setIcon(TableStatusIcon(watched.picture));
        tableList->addItem(item);
    }
    ForgetCurrentRow(tableList);
    recordset.Close();
    return listed;
}

void RebuildSeatList(QTreeWidget *seatList, Recordset &recordset)
{
    static const QStringList columns{QStringLiteral("编号"), QStringLiteral("桌号"),
                                     QStringLiteral("状态"), QStringLiteral("流水编号"),
                                     QStringLiteral("时间"), QStringLiteral("座位"),
                                     QStringLiteral("押金"), QStringLiteral("消费金额")};
    recordset.Open(tablesTable);
    FillRows(seatList, recordset, columns);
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
