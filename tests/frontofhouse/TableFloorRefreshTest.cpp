/*
 * Checks the floor's in-place update against lists filled from scratch. After each kind of change,
 * the rows that UpdateTableList and UpdateSeatList leave in the window's lists must match fresh
 * lists filled from the same WatchFloorTables read. The update must also leave no current or
 * selected row. A second test checks that the main window's own refresh keeps the row objects and
 * selects the selected table again with its stored status.
 */
#include "TableFloorFixture.h"

#include "data/Settings.h"
#include "frontofhouse/FloorLists.h"
#include "frontofhouse/TableTextColour.h"
#include "sales/FloorWatch.h"
#include "sales/TimeoutWatch.h"

namespace {

// Everything a row of the floor shows or keeps, as one text per row.
QStringList TableListState(const QListWidget *list)
{
    QStringList rows;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        // The icon counts as present only when its cache key is nonzero and it is not null; the
        // colour is compared by name.
        rows << QStringList{item->text(),
                            item->data(tableListStatusRole).toString(),
                            item->data(tableListTimeRole).toString(),
                            item->data(tableListPictureRole).toString(),
                            QString::number(item->icon().cacheKey() != 0 && !item->icon().isNull()),
                            item->foreground().color().name()}
                    .join(u'|');
    }
    return rows;
}

QStringList SeatListState(const QTreeWidget *list)
{
    QStringList rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QStringList texts;
        // Eight columns, the count set on the fresh seat list.
        for (int column = 0; column < 8; ++column)
            texts << list->topLevelItem(row)->text(column);
        rows << texts.join(u'|');
    }
    return rows;
}

} // namespace

// The refresh writes only what changed into rows it keeps; whatever changed in between, the
// floor's lists must show what lists filled anew from the same read show, with no current or
// selected row.
TEST_F(TableFloor, a_refresh_shows_what_a_new_floor_shows_after_every_kind_of_change)
{
    OpenMainWindow();
    QListWidget &tables = *TableList();
    QTreeWidget &seats = *SeatList();
    const auto refreshAndCompare = [&](const char *step) {
        SCOPED_TRACE(step);
        // A current row is set in both lists before each update, so the update itself has to clear
        // it.
        tables.setCurrentRow(2);
        seats.setCurrentItem(seats.topLevelItem(2));
        // Reloads the settings so a changed time limit or colour reaches the read.
        LoadCurrentSettings();
        const FloorTables floor
            = WatchFloorTables(db, now, TimeLimitMinutes(currentSettings.diningTimeLimitHours));
        const QColor colour = TableTextColourFromText(currentSettings.tableTextColour);
        UpdateTableList(&tables, floor, colour);
        UpdateSeatList(&seats, floor);
        QListWidget freshTables;
        QTreeWidget freshSeats;
        // Gives the fresh seat list eight columns, like the window's.
        freshSeats.setColumnCount(8);
        UpdateTableList(&freshTables, floor, colour);
        UpdateSeatList(&freshSeats, floor);
        EXPECT_EQ(TableListState(&tables), TableListState(&freshTables));
        EXPECT_EQ(SeatListState(&seats), SeatListState(&freshSeats));
        EXPECT_EQ(tables.currentRow(), -1);
        EXPECT_EQ(seats.currentItem(), nullptr);
        EXPECT_TRUE(tables.selectedItems().isEmpty());
        EXPECT_TRUE(seats.selectedItems().isEmpty());
    };

    refreshAndCompare("nothing changed");

    SetSetting(QStringLiteral("设置限时"), QStringLiteral("2"));
    SetTable(3, QStringLiteral("使用中"), StartedAgo(60 * 60), QStringLiteral("S3"),
             QStringLiteral("30"));
    // With a 2-hour limit, table 3 at 60 minutes stays in use, while table 4 at 150 minutes is
    // past 120, so the read writes a time-out and table 4 shows picture 2.
    SetTable(4, QStringLiteral("使用中"), StartedAgo(150 * 60), QStringLiteral("S4"));
    SetTable(5, QStringLiteral("停用中"));
    SetTable(6, QStringLiteral("某种状态"));
    refreshAndCompare("visits, a time-out written, other statuses");
    EXPECT_EQ(Picture(4), 2);
    // A status the floor does not know gets noTablePicture.
    EXPECT_EQ(Picture(6), noTablePicture);
    // This time the time-out is read back from the database, not written.
    refreshAndCompare("the time-out read back");

    SetTable(6, QStringLiteral("预留中"));
    // Table 6 goes from the unknown status to reserved, picture 3, and table 4 from timed out to
    // vacant.
    SetTable(4, QStringLiteral("虚席以待"));
    Exec(QStringLiteral("DELETE FROM 桌台 WHERE 桌号 = '2'"));
    Exec(QStringLiteral("INSERT INTO 桌台 (桌号) VALUES ('20'), ('21')"));
    SetSetting(QStringLiteral("桌号颜色"), QStringLiteral("255"));
    refreshAndCompare("a table deleted, two added, a picture taken away, the colour changed");
    EXPECT_EQ(Picture(6), 3);

    // Deleting the last rows checks that the update drops trailing rows.
    Exec(QStringLiteral("DELETE FROM 桌台 WHERE 桌号 IN ('20', '21', '12')"));
    refreshAndCompare("the last tables deleted");
}

// The minute's refresh keeps the rows and selects the selected table again in both lists,
// showing it as stored now.
TEST_F(TableFloor, the_minute_refresh_selects_the_selected_table_again_as_stored_now)
{
    SetSetting(QStringLiteral("设置限时"), QStringLiteral("2"));
    // 150 minutes against a 2-hour limit, so the refresh turns table 4 to 超时了.
    SetTable(4, QStringLiteral("使用中"), StartedAgo(150 * 60), QStringLiteral("S4"));
    OpenMainWindow();
    const QListWidgetItem *before = TableItem(4);
    SelectTableOnFloor(4);
    window->RefreshFloor();
    // The same item pointer: the row is kept and updated, not rebuilt.
    EXPECT_EQ(TableItem(4), before);
    EXPECT_EQ(TableList()->currentItem(), TableItem(4));
    ASSERT_NE(SeatList()->currentItem(), nullptr);
    EXPECT_EQ(SeatList()->currentItem()->text(1), QStringLiteral("4"));
    // Column 2 of the seat list now holds the time-out status.
    EXPECT_EQ(SeatList()->currentItem()->text(2), QStringLiteral("超时了"));
    EXPECT_EQ(window->FormForTests()->标签2->text(), QStringLiteral("超时了"));
    EXPECT_EQ(Picture(4), 2);
}
