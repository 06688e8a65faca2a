/*
 * Refreshes the floor's table and seat lists in place, row by row against FloorTables, and refills
 * or clears the bill and goods lists whole. Every function blocks the widget's own signals while
 * it writes and ends by dropping the current row and selection. Texts, roles and icons are
 * compared before they are written, so unchanged items stay untouched.
 */
#include "frontofhouse/FloorLists.h"

#include "frontofhouse/TableStatusIcons.h"
#include "sales/FloorWatch.h"

#include <QLabel>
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

// Writes the role only when it holds no value yet or a different text, so a table whose status and
// start are unchanged leaves its item as it was.
void SetWhenChanged(QListWidgetItem *item, int role, const QString &text)
{
    const QVariant shown = item->data(role);
    if (!shown.isValid() || shown.toString() != text)
        item->setData(role, text);
}

} // namespace

void UpdateTableList(QListWidget *tableList, const FloorTables &floor, const QColor &textColour)
{
    // The blocker lasts until the function returns, so the final ForgetCurrentRow is covered too.
    const QSignalBlocker blocker(tableList);
    const int count = int(floor.tables.size());
    // Trims from the end, so the remaining rows keep their items: 10 rows and a floor of 8 tables
    // deletes rows 8 and 9.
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
        // The stored picture number decides whether the icon is rebuilt; noTablePicture gives an
        // empty icon.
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
    // New rows can only sit past the existing ones, so collecting them and adding them in one call
    // after the loop keeps the table order; they start with all eight texts, hence the continue.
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

void FillRows(QTreeWidget *list, const QList<QStringList> &rows, int pictureColumn,
              const QIcon &picture)
{
    const QSignalBlocker blocker(list);
    // Unlike the two updaters, no row is kept: every item is deleted and the new ones are added in
    // one call. A negative pictureColumn (the default -1) leaves the rows without an icon.
    list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const QStringList &texts : rows) {
        auto *item = new QTreeWidgetItem(texts);
        if (pictureColumn >= 0)
            item->setIcon(pictureColumn, picture);
        items.append(item);
    }
    list->addTopLevelItems(items);
    ForgetCurrentRow(list);
}

bool SetTextWhenChanged(QLabel *label, const QString &text)
{
    if (label->text() == text)
        return false;
    label->setText(text);
    return true;
}

void ClearRowsQuietly(QTreeWidget *list)
{
    const QSignalBlocker blocker(list);
    list->clear();
    ForgetCurrentRow(list);
}
