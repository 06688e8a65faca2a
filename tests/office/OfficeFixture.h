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

    // Adds a goods row with the texts given (in the order of the report's columns).
    void AddGoods(const QString &name, const QString &price, const QString &quantity,
                  const QString &unit = QStringLiteral("瓶"), const QString &supplier = {},
                  const QString &phone = {}, const QString &pinyin = {})
    {
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO 商品 (商品名称, 商品价格, 数量, 单位, "
                                              "提供商姓名, 提供商电话, 拼音) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {name, price, quantity, unit, supplier, phone, pinyin}))
            << db.LastError().toStdString();
    }

    QString KeyOf(const QString &name)
    {
        Recordset goods;
        goods.Bind(&db);
        goods.Open(QStringLiteral("SELECT 编号 FROM 商品 WHERE 商品名称 = ?"), {name});
        return goods.ReadText(QStringLiteral("编号"));
    }
};
