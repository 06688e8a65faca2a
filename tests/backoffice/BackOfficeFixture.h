/*
 * Fixture shared by the back-office window tests. `SetUp` makes a database in a temporary run
 * folder, connects the global `db`, points the clock at the fixture's `now`, signs in a cashier
 * and creates an owner widget. `TearDown` undoes this in roughly the reverse order. `AddMember`
 * inserts member rows, and `Unit` and `Click` find child widgets by object name.
 */
#pragma once

#include "support/DatabaseRows.h"
#include "support/QtPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRunFolder.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/SharedDatabase.h"
#include "data/SignedInUser.h"
#include "platform/Clock.h"
#include "platform/Windows.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// A new database, scripted dialogs, a clock standing at a chosen moment, a signed-in cashier and
// an owner widget for the windows; a connection of the test's own to check what was written.
class BackOfficeTest : public ::testing::Test, public DatabaseRows
{
protected:
    void SetUp() override
    {
        databasePath = run.CreateDatabase();
        ASSERT_TRUE(db.Connect(databasePath, configuration.databasePassword));
        // The lambda captures `this`, so a test that changes `now` moves the clock from then on.
        SetClockForTests([this] { return now; });
        currentUser.userName = QStringLiteral("收银员小王");
        owner = std::make_unique<QWidget>();
    }

    void TearDown() override
    {
        owner.reset();
        // Runs the pending deferred deletes for windows before the shared units and the database
        // are closed below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CloseSharedUnits();
        db.Close();
        DatabaseConnection::ClosePhysicalFile(databasePath);
        // An empty function hands the clock back from the test value.
        SetClockForTests({});
        currentUser = SignedInUser{};
    }

    qint64 AddMember(const QString &card, const QString &name, double points = 0,
                     double redeemed = 0)
    {
        Exec(QStringLiteral(
                 "INSERT INTO 会员 (卡号, 姓名, 性别, 地址, 工作单位, 电话, 手机, 生日, "
                 "身份证号, 消费次数, 消费金额, 消费积分, 已兑积分, 注册时间) VALUES (?, ?, "
                 "'女', '北京路1号', '百货公司', '0551-1234567', '13800000000', "
                 "'1985-06-07 00:00:00', '110101198506070021', 4, 250.5, ?, ?, "
                 "'2023-01-02 10:00:00')"),
             {card, name, points, redeemed});
        // The id of the row just inserted, so tests can address that member.
        return db.LastInsertId();
    }

    template<class T> static T *Unit(QWidget *window, const char *name)
    {
        // A null window gives null and a failed expectation naming the object, rather than a
        // crash.
        T *unit = window ? window->findChild<T *>(QString::fromUtf8(name)) : nullptr;
        EXPECT_NE(unit, nullptr) << name;
        return unit;
    }

    static void Click(QWidget *window, const char *button)
    {
        if (QPushButton *found = Unit<QPushButton>(window, button))
            found->click();
    }

    TempRunFolder run;
    QString databasePath;
    ScriptedDialogs dialogs;
    // By default the clock stands at 2024-03-05 18:30:05.
    QDateTime now{QDate(2024, 3, 5), QTime(18, 30, 5)};
    std::unique_ptr<QWidget> owner;
};
