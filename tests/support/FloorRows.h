#pragma once

#include "support/DatabaseRows.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>

// The rows of the floor and the sales a test puts into or reads from its database.
class FloorRows : public DatabaseRows
{
protected:
    // Each table a sale writes, its name followed by its rows.
    QStringList DumpSaleTables()
    {
        QStringList all;
        for (const char *table : {"桌台", "账单", "酒水账单", "商品", "会员"})
            all << QString::fromUtf8(table) << Dump(QString::fromUtf8(table));
        return all;
    }

    // A visit on table `number`: its row holds the serial, start time, deposit and amount,
    // and a bill of the same serial (2 adults) holds the total as its price. Returns the
    // bill's 编号.
    QString PutVisit(int number, const QString &status, const QString &serial, const QString &start,
                     const QString &deposit, const QString &total)
    {
        Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ?, 流水编号 = ?, 时间 = ?, 押金 = ?, "
                            "消费金额 = ? WHERE 桌号 = ?"),
             {status, serial, start, deposit, total, number});
        Exec(QStringLiteral("INSERT INTO 账单 (桌号, 人次, 成人, 儿童, 价格, 押金, 流水编号) "
                            "VALUES (?, '2', '2', '0', ?, ?, ?)"),
             {QString::number(number), total, deposit, serial});
        return QString::number(db.LastInsertId());
    }

    // Returns the goods' 编号.
    QString AddGoods(const QString &name, const QString &price, const QString &stock,
                     const QString &pinyin = {}, const QString &unit = QStringLiteral("瓶"),
                     const QString &supplier = QStringLiteral("张三"))
    {
        Exec(QStringLiteral("INSERT INTO 商品 (商品名称, 商品价格, 数量, 单位, 拼音, "
                            "提供商姓名, 提供商电话) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {name, price, stock, unit, pinyin, supplier, QStringLiteral("13800000000")});
        return QString::number(db.LastInsertId());
    }

    // Returns the member's id.
    QString AddMember(const QString &card, const QString &name, double points = 0, int visits = 0,
                      double spending = 0)
    {
        Exec(QStringLiteral("INSERT INTO 会员 (卡号, 姓名, 消费积分, 消费次数, 消费金额) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {card, name, points, visits, spending});
        return QString::number(db.LastInsertId());
    }
};
