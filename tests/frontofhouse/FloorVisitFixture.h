#pragma once

#include "MainWindowFixture.h"
#include "support/FloorRows.h"

#include "platform/Clock.h"

// The main window on a new database (tables 1 to 12, all vacant) whose tables the test gives
// visits and statuses, with the clock at 2024-05-06 12:30:15 so that no floor refresh falls
// due while a test runs.
class FloorVisitTest : public MainWindowTest, public FloorRows
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        SetClockForTests([] { return QDateTime(QDate(2024, 5, 6), QTime(12, 30, 15)); });
        ASSERT_TRUE(db.Connect(DatabaseFilePath(), configuration.databasePassword));
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        db.Close();
        SetClockForTests({});
    }

    void SetStatus(int number, const QString &status)
    {
        Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 桌号 = ?"), {status, number});
    }
};
