#pragma once

#include "support/TempRunFolder.h"

#include "data/Configuration.h"
#include "data/Database.h"

#include <gtest/gtest.h>

// A run folder with a new database and a connection of the test's own on it.
class OfficeDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        run.CreateDatabase();
        ASSERT_TRUE(db.Connect(DatabaseFilePath(), TempRunFolder::TestDatabasePassword()));
    }

    void TearDown() override { db.Close(); }

    void Exec(const QString &sql, const QVariantList &parameters = {})
    {
        ASSERT_TRUE(db.Execute(sql, parameters)) << db.LastError().toStdString();
    }

    // The first column of the first row of a query, as text.
    QString Value(const QString &sql, const QVariantList &parameters = {})
    {
        Recordset rows;
        rows.Bind(&db);
        if (!rows.Open(sql, parameters) || rows.EndOfData())
            return {};
        return rows.ReadText(rows.ColumnNames().value(0));
    }

    int Count(const QString &table)
    {
        return Value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    TempRunFolder run;
    DatabaseConnection db;
};
