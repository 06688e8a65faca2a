#pragma once

#include "MainWindowFixture.h"
#include "support/DatabaseRows.h"

#include "data/Database.h"
#include "data/DateTimeText.h"
#include "frontofhouse/TableStatusIcons.h"
#include "platform/Clock.h"
#include "platform/Sounds.h"

#include <QListWidget>
#include <QTreeWidget>

// The main window on a new database (tables 1 to 12, all vacant), a clock that stands still
// at a moment the test chooses, and the sounds asked for recorded.
class TableFloor : public MainWindowTest, public DatabaseRows
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        SetClockForTests([this] { return now; });
        SetSoundPlayedHook([this](StoredSound sound) { sounds.append(sound); });
        ASSERT_TRUE(db.Connect(DatabaseFilePath(), TempRunFolder::TestDatabasePassword()));
    }

    void TearDown() override
    {
        db.Close();
        SetClockForTests({});
        SetSoundPlayedHook({});
        MainWindowTest::TearDown();
    }

    // Start time of a visit that began the given seconds before now.
    QString StartedAgo(qint64 seconds) const { return DateTimeText(now.addSecs(-seconds)); }

    void SetTable(int number, const QString &status, const QString &start = {},
                  const QString &serial = {}, const QString &deposit = {})
    {
        Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ?, 时间 = ?, 流水编号 = ?, 押金 = ? "
                            "WHERE 桌号 = ?"),
             {status, start, serial, deposit, number});
    }

    // column names a 设置 column of the test's own choosing
    void SetSetting(const QString &column, const QString &value)
    {
        Exec(QStringLiteral("UPDATE 设置 SET ") + column + QStringLiteral(" = ? WHERE 编号 = 1"),
             {value});
    }

    QString StoredStatus(int number)
    {
        return Value(QStringLiteral("SELECT 状态 FROM 桌台 WHERE 桌号 = ?"), {number});
    }

    void AddBill(const QString &serial, const QString &price, const QString &deposit = {})
    {
        Exec(QStringLiteral("INSERT INTO 账单 (桌号, 人次, 价格, 押金, 流水编号) "
                            "VALUES ('5', '3', ?, ?, ?)"),
             {price, deposit, serial});
    }

    void AddGoods(const QString &serial, const QString &name)
    {
        Exec(QStringLiteral("INSERT INTO 酒水账单 (商品名称, 商品价格, 数量, 单位, 流水编号) "
                            "VALUES (?, '6', '2', '瓶', ?)"),
             {name, serial});
    }

    QListWidget *TableList() const { return window->FormForTests()->房间列表框1; }
    QTreeWidget *SeatList() const { return window->FormForTests()->隐藏座号列表框; }
    QTreeWidget *BillRowList() const { return window->FormForTests()->超级列表框1; }
    QTreeWidget *GoodsList() const { return window->FormForTests()->商品明细表; }

    // The TableList row that shows a table number, or nullptr.
    QListWidgetItem *TableItem(int number) const
    {
        for (int row = 0; row < TableList()->count(); ++row) {
            if (TableList()->item(row)->text() == QString::number(number))
                return TableList()->item(row);
        }
        return nullptr;
    }

    int Picture(int number) const
    {
        const QListWidgetItem *item = TableItem(number);
        return item ? item->data(tableListPictureRole).toInt() : -99;
    }

    void SelectTableOnFloor(int number) { TableList()->setCurrentItem(TableItem(number)); }

    QString MessageArea() const { return window->FormForTests()->消息提示编辑框->toPlainText(); }

    static QStringList Column(const QTreeWidget *list, int column)
    {
        QStringList texts;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            texts.append(list->topLevelItem(row)->text(column));
        return texts;
    }

    // Whole seconds, not second 00: the running monitoring timer never refreshes by itself.
    QDateTime now{QDate(2024, 3, 5), QTime(12, 0, 30)};
    QVector<StoredSound> sounds;
};
