#pragma once

#include "FloorVisitFixture.h"

#include "data/Database.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/TableStatusIcons.h"
#include "platform/Clock.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

// Table visits with their goods lines, and the floor the cashier picks them from.
class TableFloorTest : public FloorVisitTest
{
protected:
    QStringList DumpVisitTables()
    {
        return Dump(QStringLiteral("桌台")) + Dump(QStringLiteral("账单"))
            + Dump(QStringLiteral("酒水账单"));
    }

    // A visit on table `number` with its bill (total as 价格) and two goods lines.
    void PutVisit(int number, const QString &status, const QString &serial, const QString &start,
                  const QString &deposit, const QString &total)
    {
        FloorRows::PutVisit(number, status, serial, start, deposit, total);
        for (const char *goods : {"可乐", "啤酒"}) {
            Exec(QStringLiteral("INSERT INTO 酒水账单 (商品名称, 商品价格, 数量, 单位, 流水编号) "
                                "VALUES (?, '6', '2', '瓶', ?)"),
                 {QString::fromUtf8(goods), serial});
        }
    }

    QString TableRow(int number)
    {
        return Value(QStringLiteral("SELECT 状态 || '|' || IFNULL(流水编号, '') || '|' || "
                                    "IFNULL(时间, '') || '|' || IFNULL(押金, '') || '|' || "
                                    "IFNULL(消费金额, '') || '|' || 编号 || '|' || "
                                    "IFNULL(座位, '') FROM 桌台 WHERE 桌号 = ?"),
                     {number});
    }

    // The cashier refreshes the floor and picks the table.
    void Select(int number)
    {
        window->RefreshFloor();
        QTreeWidget *seats = window->FormForTests()->隐藏座号列表框;
        for (int row = 0; row < seats->topLevelItemCount(); ++row) {
            if (seats->topLevelItem(row)->text(1) == QString::number(number)) {
                window->FormForTests()->房间列表框1->setCurrentRow(-1);
                window->FormForTests()->房间列表框1->setCurrentRow(row);
                ASSERT_EQ(window->CurrentVisit().tableId, seats->topLevelItem(row)->text(0));
                return;
            }
        }
        ADD_FAILURE() << "table " << number << " is not on the floor";
    }

    // Table numbers the floor shows, when the floor is filled.
    QStringList FloorNumbers() const
    {
        QStringList numbers;
        for (int row = 0; row < window->FormForTests()->房间列表框1->count(); ++row)
            numbers << window->FormForTests()->房间列表框1->item(row)->text();
        return numbers;
    }

    // The status each floor entry shows, by table number.
    QString FloorStatus(int number) const
    {
        const auto found = window->FormForTests()->房间列表框1->findItems(QString::number(number),
                                                                          Qt::MatchExactly);
        return found.isEmpty() ? QString() : found.first()->data(tableListStatusRole).toString();
    }

    // Makes updates of the table fail where the condition holds (a full disk, a lock).
    void RefuseUpdates(const QString &table, const QString &when)
    {
        Exec(QStringLiteral("CREATE TRIGGER 测试拒绝 BEFORE UPDATE ON ") + table
             + QStringLiteral(" WHEN ") + when
             + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    }
};
