#pragma once

#include "support/DatabaseRows.h"
#include "support/QtPrinting.h"
#include "support/TempRunFolder.h"

#include "data/Configuration.h"
#include "data/Database.h"

#include <gtest/gtest.h>

// A run folder with a new database and a connection of the test's own on it.
class OfficeDatabaseTest : public ::testing::Test, public DatabaseRows
{
protected:
    void SetUp() override
    {
        run.CreateDatabase();
        ASSERT_TRUE(db.Connect(DatabaseFilePath(), TempRunFolder::TestDatabasePassword()));
    }

    void TearDown() override { db.Close(); }

    TempRunFolder run;
};

// The same, letting go of the database file after each test, with members and prizes to add.
class OfficeDatabase : public OfficeDatabaseTest
{
protected:
    void SetUp() override
    {
        databasePath = DatabaseFilePath();
        OfficeDatabaseTest::SetUp();
    }

    void TearDown() override
    {
        OfficeDatabaseTest::TearDown();
        DatabaseConnection::ClosePhysicalFile(databasePath);
    }

    qint64 AddMember(const QString &card, const QString &name, double points = 0,
                     double redeemed = 0)
    {
        Exec(QStringLiteral("INSERT INTO 会员 (卡号, 姓名, 消费积分, 已兑积分, 消费次数, 消费金额, "
                            "注册时间) VALUES (?, ?, ?, ?, 4, 250.5, '2023-01-02 10:00:00')"),
             {card, name, points, redeemed});
        return db.LastInsertId();
    }

    QString databasePath;
};
