/*
 * Tests that ConnectAndLoadSettings opens the run folder's database and loads currentSettings
 * without any message. A damaged database file instead brings exactly one message and is left byte
 * for byte as it was.
 */
#include "platform/DatabaseUnits.h"
#include "data/Configuration.h"
#include "data/Settings.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRunFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(DatabaseUnits, a_working_file_connects_silently_and_loads_the_settings)
{
    TempRunFolder run;
    run.CreateDatabase();
    ScriptedDialogs dialogs;
    // Reset first, so the "2" checked below can come only from the database.
    currentSettings = Settings{};
    ConnectAndLoadSettings();
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    EXPECT_EQ(currentSettings.diningTimeLimitHours, QStringLiteral("2"));
}

TEST(DatabaseUnits, a_damaged_file_tells_the_user_and_stays_untouched)
{
    TempRunFolder run;
    const QString path = DatabaseFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The file is 4096 bytes of one value, so the connection must fail.
    const QByteArray damaged(4096, '\x5A');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    ScriptedDialogs dialogs;
    ConnectAndLoadSettings();
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("数据库连接失败"));
    EXPECT_EQ(dialogs.Messages()[0].style, 16);
    EXPECT_EQ(dialogs.Messages()[0].title, QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed connection must not rewrite or repair the file.
    EXPECT_EQ(file.readAll(), damaged);
}
