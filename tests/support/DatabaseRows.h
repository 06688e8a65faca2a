#pragma once

#include "data/Database.h"
#include "data/SharedDatabase.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>

// Rows a test puts into or reads from its database through its own connection `db`, which
// the fixture opens and closes.
class DatabaseRows
{
protected:
    void Exec(const QString &sql, const QVariantList &parameters = {})
    {
        ASSERT_TRUE(db.Execute(sql, parameters)) << db.LastError().toStdString();
    }

    // The first column of the first row, or the empty text.
    QString Value(const QString &sql, const QVariantList &parameters = {})
    {
        Recordset rows;
        rows.Bind(&db);
        if (!rows.Open(sql, parameters) || rows.EndOfData())
            return {};
        return rows.ReadText(rows.ColumnNames().value(0));
    }

    // The first column of each row, as text, joined with "|".
    QString Values(const QString &sql, const QVariantList &parameters = {})
    {
        Recordset rows;
        rows.Bind(&db);
        EXPECT_TRUE(rows.Open(sql, parameters)) << rows.LastError().toStdString();
        QStringList texts;
        for (; !rows.EndOfData(); rows.Next())
            texts << rows.ReadText(rows.ColumnNames().value(0));
        return texts.join(QLatin1Char('|'));
    }

    int Count(const QString &table)
    {
        return Value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    // Every row of a table as text, for before/after comparisons.
    QStringList Dump(const QString &table)
    {
        Recordset rows;
        rows.Bind(&db);
        if (!rows.Open(table))
            return {QStringLiteral("cannot open ") + table};
        QStringList dump;
        for (; !rows.EndOfData(); rows.Next()) {
            QStringList cells;
            for (const QString &column : rows.ColumnNames())
                cells << rows.ReadText(column);
            dump << cells.join(QLatin1Char('|'));
        }
        return dump;
    }

    // A 商品 row with the texts given, in the order of the goods reports' columns.
    void InsertGoods(const QString &name, const QString &price, const QString &quantity,
                     const QString &unit = QStringLiteral("瓶"), const QString &supplier = {},
                     const QString &phone = {}, const QString &pinyin = {})
    {
        Exec(QStringLiteral("INSERT INTO 商品 (商品名称, 商品价格, 数量, 单位, 提供商姓名, "
                            "提供商电话, 拼音) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {name, price, quantity, unit, supplier, phone, pinyin});
    }

    qint64 AddPrize(const QString &name, qint64 points, qint64 takenIn = 0, qint64 givenOut = 0)
    {
        Exec(QStringLiteral("INSERT INTO 奖品 (奖品名称, 所需积分, 入库数量, 发出数量) "
                            "VALUES (?, ?, ?, ?)"),
             {name, points, takenIn, givenOut});
        return db.LastInsertId();
    }

    // The 商品 rows as "name|price|quantity|unit|pinyin|supplier|phone", in key order.
    QStringList StoredGoods()
    {
        QStringList rows;
        Recordset goods;
        goods.Bind(&db);
        goods.Open(QStringLiteral("商品"));
        for (; !goods.EndOfData(); goods.Next()) {
            QStringList fields;
            for (const char *column :
                 {"商品名称", "商品价格", "数量", "单位", "拼音", "提供商姓名", "提供商电话"})
                fields << goods.ReadText(QString::fromUtf8(column));
            rows << fields.join(QLatin1Char('|'));
        }
        return rows;
    }

    // The program's shared connections, which the windows under test open.
    static void CloseSharedUnits()
    {
        sharedDatabase.数据库连接1.Close();
        sharedDatabase.结算数据库连接.Close();
        sharedDatabase.会员数据库连接.Close();
    }

    // Closes `db` and the shared units, then lets go of the database file, so that the next
    // test starts on a new one.
    void CloseEveryConnection(const QString &databasePath)
    {
        db.Close();
        CloseSharedUnits();
        DatabaseConnection::ClosePhysicalFile(databasePath);
    }

    DatabaseConnection db;
};
