/*
 * Gives each test a new database in a temporary run folder and a connection of its own, opened
 * with the configured password in SetUp and released in TearDown. Exec and Values run SQL on that
 * connection, and AddMember and AddPrize insert seed rows and return their ids for the tests to
 * refer to.
 */
#pragma once

#include "support/QtPrinting.h"
#include "support/TempRunFolder.h"

#include "data/Configuration.h"
#include "data/Database.h"

#include <gtest/gtest.h>

// A new database in a temporary run folder, with a connection of the test's own.
class OfficeDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        databasePath = run.CreateDatabase();
        // An ASSERT here stops the test before its body runs when the connection cannot be opened.
        ASSERT_TRUE(db.Connect(databasePath, configuration.databasePassword));
    }

    void TearDown() override
    {
        // The connection is closed before the physical file is let go.
        db.Close();
        DatabaseConnection::ClosePhysicalFile(databasePath);
    }

    void Exec(const QString &sql, const QVariantList &parameters = {})
    {
        ASSERT_TRUE(db.Execute(sql, parameters)) << db.LastError().toStdString();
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

    qint64 AddMember(const QString &card, const QString &name, double points = 0,
                     double redeemed = 0)
    {
        // Visits 4, spent 250.5 and a fixed registration time differ from the zeros and current
        // time that issuing a card writes, so tests can tell seeded rows apart.
        Exec(QStringLiteral("INSERT INTO 会员 (卡号, 姓名, 消费积分, 已兑积分, 消费次数, 消费金额, "
                            "注册时间) VALUES (?, ?, ?, ?, 4, 250.5, '2023-01-02 10:00:00')"),
             {card, name, points, redeemed});
        return db.LastInsertId();
    }

    qint64 AddPrize(const QString &name, qint64 points, qint64 takenIn = 0, qint64 givenOut = 0)
    {
        Exec(QStringLiteral("INSERT INTO 奖品 (奖品名称, 所需积分, 入库数量, 发出数量) "
                            "VALUES (?, ?, ?, ?)"),
             {name, points, takenIn, givenOut});
        return db.LastInsertId();
    }

    TempRunFolder run;
    QString databasePath;
    DatabaseConnection db;
};
