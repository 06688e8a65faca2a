#pragma once

#include "support/DatabaseRows.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRunFolder.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "platform/Clock.h"
#include "platform/Windows.h"

#include <QApplication>
#include <gtest/gtest.h>

// A new database in a fresh run folder with the shared units and the settings loaded (as the
// main window leaves them), scripted dialogs, a connection of the test's own and the clock
// at 2024-03-05 09:30. The windows named in TearDown are closed after each test.
class GoodsDeskTest : public ::testing::Test, public DatabaseRows
{
protected:
    void SetUp() override
    {
        run.CreateDatabase();
        ASSERT_TRUE(ConnectSharedDatabase());
        LoadCurrentSettings();
        ASSERT_TRUE(db.Connect(DatabaseFilePath(), TempRunFolder::TestDatabasePassword()));
        SetClockForTests([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 30)); });
    }

    void TearDown() override
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->inherits("QDialog"))
                DestroyWindow(window);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CloseSharedUnits();
        db.Close();
        SetClockForTests({});
        currentSettings = Settings{};
    }

    TempRunFolder run;
    ScriptedDialogs dialogs;
};
