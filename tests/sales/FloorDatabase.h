#pragma once

#include "data/Configuration.h"
#include "data/Database.h"
#include "support/FloorRows.h"
#include "support/TempRunFolder.h"

#include <gtest/gtest.h>

// A new database (its tables numbered from 1, all vacant) opened on `db` for the rules of the
// floor, with the rows of a table and a bill read back as one text.
class FloorDatabaseTest : public ::testing::Test, public FloorRows
{
protected:
    void SetUp() override
    {
        databasePath = run.CreateDatabase();
        ASSERT_TRUE(db.Connect(databasePath, configuration.databasePassword));
    }

    void TearDown() override
    {
        db.Close();
        DatabaseConnection::ClosePhysicalFile(databasePath);
    }

    // "状态|流水编号|时间|押金|消费金额" of table `number`.
    QString TableOf(int number)
    {
        return Value(QStringLiteral("SELECT IFNULL(状态, '') || '|' || IFNULL(流水编号, '') || '|' "
                                    "|| IFNULL(时间, '') || '|' || IFNULL(押金, '') || '|' || "
                                    "IFNULL(消费金额, '') FROM 桌台 WHERE 桌号 = ?"),
                     {number});
    }

    QString TableIdOf(int number)
    {
        return Value(QStringLiteral("SELECT 编号 FROM 桌台 WHERE 桌号 = ?"), {number});
    }

    // "桌号|价格|押金" of the bill `billId`.
    QString BillOf(const QString &billId)
    {
        return Value(QStringLiteral("SELECT IFNULL(桌号, '') || '|' || IFNULL(价格, '') || '|' || "
                                    "IFNULL(押金, '') FROM 账单 WHERE 编号 = ?"),
                     {billId.toLongLong()});
    }

    // The tables that a visit's end or move writes, for "nothing written".
    QStringList DumpVisitTables()
    {
        return Dump(QStringLiteral("桌台")) + Dump(QStringLiteral("账单"));
    }

    TempRunFolder run;
    QString databasePath;
};
