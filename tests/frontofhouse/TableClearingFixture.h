#pragma once

#include "FloorVisitFixture.h"

#include "data/Database.h"
#include "platform/Clock.h"

#include <QTreeWidget>

// Table visits to clear, and the panel the clearing empties.
class TableClearingTest : public FloorVisitTest
{
protected:
    // Table 3 in use since 12:00 with a total of 158 and a deposit of 20.
    void PutTableThreeInUse(const QString &status = QStringLiteral("使用中"),
                            const QString &deposit = QStringLiteral("20"))
    {
        const QString start = status == QStringLiteral("超时了")
            ? QStringLiteral("2024年05月06日09时00分00秒")
            : QStringLiteral("2024年05月06日12时00分00秒");
        PutVisit(3, status, QStringLiteral("2024050001"), start, deposit, QStringLiteral("158"));
    }

    // The cashier picks the table on the floor.
    void Select(int number)
    {
        QTreeWidget *seats = window->FormForTests()->隐藏座号列表框;
        for (int row = 0; row < seats->topLevelItemCount(); ++row) {
            if (seats->topLevelItem(row)->text(1) == QString::number(number)) {
                window->FormForTests()->房间列表框1->setCurrentRow(-1);
                window->FormForTests()->房间列表框1->setCurrentRow(row);
                return;
            }
        }
        ADD_FAILURE() << "table " << number << " is not on the floor";
    }

    QString TableRow(int number)
    {
        return Value(QStringLiteral("SELECT 状态 || '|' || IFNULL(流水编号, '') || '|' || "
                                    "IFNULL(时间, '') || '|' || IFNULL(押金, '') || '|' || "
                                    "IFNULL(消费金额, '') || '|' || 桌号 FROM 桌台 WHERE 桌号 = ?"),
                     {number});
    }

    QString BillRow(const QString &serial = QStringLiteral("2024050001"))
    {
        return Value(QStringLiteral("SELECT 价格 || '|' || IFNULL(押金, '') FROM 账单 "
                                    "WHERE 流水编号 = ?"),
                     {serial});
    }

    QString Status(int number)
    {
        return Value(QStringLiteral("SELECT 状态 FROM 桌台 WHERE 桌号 = ?"), {number});
    }

    // The panel's visit fields, in the order the clear empties them.
    QStringList PanelVisit() const
    {
        const Ui::MainWindow &ui = *window->FormForTests();
        return {ui.合计金额->text(), ui.押金->text(),     ui.流水->text(),
                ui.开始时间->text(), ui.流水编号->text(), ui.编辑框1->text()};
    }

    // Makes every update of the table fail, as a full disk or a lock would.
    void RefuseUpdatesOf(const QString &table)
    {
        Exec(QStringLiteral("CREATE TRIGGER 拒绝修改_") + table
             + QStringLiteral(" BEFORE UPDATE ON ") + table
             + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    }

    const QString vacantRow = QStringLiteral("虚席以待|||||3");
};
