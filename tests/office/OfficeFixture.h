#pragma once

#include "OfficeDatabaseFixture.h"

#include "support/TempRunFolder.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

// A new database in a fresh run folder, a connection to it, the clock standing at
// 2024-03-05 09:30 and the alarm quantity of the new installation ("5").
class OfficeTest : public OfficeDatabaseTest
{
protected:
    void SetUp() override
    {
        OfficeDatabaseTest::SetUp();
        SetClockForTests([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 30)); });
        currentSettings = Settings{};
        currentSettings.stockAlarmQuantity = QStringLiteral("5");
        currentSettings.stockAlarmPromptEnabled = QStringLiteral("真");
    }

    void TearDown() override
    {
        OfficeDatabaseTest::TearDown();
        SetClockForTests({});
        currentSettings = Settings{};
    }

    QString KeyOf(const QString &name)
    {
        Recordset goods;
        goods.Bind(&db);
        goods.Open(QStringLiteral("SELECT 编号 FROM 商品 WHERE 商品名称 = ?"), {name});
        return goods.ReadText(QStringLiteral("编号"));
    }
};
