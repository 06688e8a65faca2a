/*
 * Tests the shared database connections and the global settings record. ConnectSharedDatabase
 * opens the three connections of sharedDatabase on the file that configuration.databaseFile names
 * under runFolder. LoadCurrentSettings then fills currentSettings from the single settings row, or
 * leaves every member empty after a failed connect. The fixture writes rows through a connection
 * of its own, and TearDown closes the shared connections and clears currentSettings, since both
 * are globals that outlive each test. Separate tests cover ReadSettings on a closed recordset and
 * the path joining of RunFolderPath.
 */
#include "data/Settings.h"
#include "data/Configuration.h"
#include "data/Database.h"
#include "data/SharedDatabase.h"

#include "support/QtPrinting.h"
#include "support/TempRunFolder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The 26 columns of the record, in the order of the settings record.
const QStringList settingColumns = {
    QStringLiteral("店名"),
    QStringLiteral("成人"),
    QStringLiteral("儿童"),
    QStringLiteral("是否打印"),
    QStringLiteral("桌号颜色"),
    QStringLiteral("设置限时"),
    QStringLiteral("托盘提示"),
    QStringLiteral("POS标题"),
    QStringLiteral("POS底行1"),
    QStringLiteral("POS底行"),
    QStringLiteral("POS其它信息"),
    QStringLiteral("换行标线"),
    QStringLiteral("积分金额比"),
    QStringLiteral("库存报警数"),
    QStringLiteral("库存报警是否提示"),
    QStringLiteral("打印页数"),
    QStringLiteral("服务器地址"),
    QStringLiteral("服务器端口"),
    QStringLiteral("服务器帐号"),
    QStringLiteral("服务器密码"),
    QStringLiteral("邮件主题"),
    QStringLiteral("老板邮箱"),
    QStringLiteral("等待的时间"),
    QStringLiteral("报警附件"),
    QStringLiteral("账单附件"),
    QStringLiteral("是否开启邮件发送"),
};

// Lists the members in settingColumns order, so a whole record compares with a list of column
// values at once; index 19 is mailPassword.
QStringList Members(const Settings &s)
{
    return {s.shopName,
            s.adultPrice,
            s.childPrice,
            s.autoPrintTicket,
            s.tableTextColour,
            s.diningTimeLimitHours,
            s.timeoutAlarmEnabled,
            s.ticketTitle,
            s.ticketBottomInfo,
            s.ticketHotline,
            s.ticketOtherInfo,
            s.ticketSeparator,
            s.pointsPerAmount,
            s.stockAlarmQuantity,
            s.stockAlarmPromptEnabled,
            s.ticketCopies,
            s.mailProviderName,
            s.mailServerPort,
            s.mailAccount,
            s.mailPassword,
            s.mailSubject,
            s.ownerMailAddress,
            s.mailSendTime,
            s.mailAttachStockAlarm,
            s.mailAttachBills,
            s.mailEnabled};
}

void CloseSharedUnits()
{
    // These three connections stay open between tests unless closed here.
    sharedDatabase.数据库连接1.Close();
    sharedDatabase.结算数据库连接.Close();
    sharedDatabase.会员数据库连接.Close();
}

class SharedSettings : public ::testing::Test
{
protected:
    // CreateDatabase places the file at the path the configuration names, as the second-database
    // test relies on.
    void SetUp() override { databasePath = folder.CreateDatabase(); }
    void TearDown() override
    {
        CloseSharedUnits();
        // Resets the global record so a later test cannot see values loaded here.
        currentSettings = Settings{};
    }

    // Writes a value into every setting column through a connection of its own.
    void WriteSettings(const QString &path, const QStringList &values)
    {
        DatabaseConnection connection;
        ASSERT_TRUE(connection.Connect(path, configuration.databasePassword));
        // Assignments and parameters pair by position, so values must hold one entry per column,
        // in settingColumns order.
        QStringList assignments;
        for (const QString &column : settingColumns)
            assignments << column + QStringLiteral(" = ?");
        QVariantList parameters;
        for (const QString &value : values)
            parameters << value;
        // Only the row with 编号 1 is updated; a new database holds one settings row, as the record
        // count check shows.
        ASSERT_TRUE(connection.Execute(QStringLiteral("UPDATE 设置 SET ")
                                           + assignments.join(QStringLiteral(", "))
                                           + QStringLiteral(" WHERE 编号 = 1"),
                                       parameters))
            << connection.LastError().toStdString();
    }

    TempRunFolder folder;
    QString databasePath;
};

TEST_F(SharedSettings, new_database_settings_load_into_the_record)
{
    ASSERT_TRUE(ConnectSharedDatabase());
    LoadCurrentSettings();

    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(databasePath, configuration.databasePassword));
    Recordset direct;
    direct.Bind(&connection);
    // Opening by bare table name reads the row directly, giving expected values without going
    // through LoadCurrentSettings.
    ASSERT_TRUE(direct.Open(QStringLiteral("设置")));
    ASSERT_EQ(direct.RecordCount(), 1);
    QStringList expected;
    for (const QString &column : settingColumns)
        expected << direct.ReadText(column);
    EXPECT_EQ(Members(currentSettings), expected);
    EXPECT_FALSE(currentSettings.shopName.isEmpty());
    // mailEnabled holds one of two stored texts, 真 or 假, not a bool.
    EXPECT_TRUE(currentSettings.mailEnabled == QStringLiteral("真")
                || currentSettings.mailEnabled == QStringLiteral("假"));
}

TEST_F(SharedSettings, each_member_reads_its_own_column)
{
    QStringList values;
    for (int i = 1; i <= settingColumns.size(); ++i)
        values << QStringLiteral("值%1").arg(i);
    values[19] = QStringLiteral(" p'a\"s%s_w 密码 "); // the mail password reads back exactly
    WriteSettings(databasePath, values);

    ASSERT_TRUE(ConnectSharedDatabase());
    LoadCurrentSettings();
    EXPECT_EQ(Members(currentSettings), values);
}

TEST_F(SharedSettings, shared_connections_open_on_the_file)
{
    ASSERT_TRUE(ConnectSharedDatabase());
    EXPECT_TRUE(sharedDatabase.数据库连接1.IsOpen());
    EXPECT_TRUE(sharedDatabase.结算数据库连接.IsOpen());
    EXPECT_TRUE(sharedDatabase.会员数据库连接.IsOpen());
    Recordset tables;
    tables.Bind(&sharedDatabase.数据库连接1);
    Recordset members;
    members.Bind(&sharedDatabase.会员数据库连接);
    EXPECT_TRUE(tables.Open(QStringLiteral("桌台")));
    EXPECT_TRUE(members.Open(QStringLiteral("会员")));
    EXPECT_EQ(members.RecordCount(), 0);

    sharedDatabase.会员数据库连接.Close();
    // Closing one connection leaves the others open: the recordset bound to the closed one fails
    // while the one on 数据库连接1 still opens.
    EXPECT_FALSE(members.Open(QStringLiteral("会员")));
    EXPECT_TRUE(tables.Open(QStringLiteral("会员")));
}

TEST_F(SharedSettings, second_connect_replaces_the_first)
{
    ASSERT_TRUE(ConnectSharedDatabase());
    LoadCurrentSettings();
    const QString firstShopName = currentSettings.shopName;

    // A second database in another file of the same run folder.
    configuration.databaseFile = QStringLiteral("\\Data\\second.mdb");
    const QString secondPath = folder.CreateDatabase();
    ASSERT_NE(secondPath, databasePath);
    QStringList values;
    for (int i = 1; i <= settingColumns.size(); ++i)
        values << QStringLiteral("second%1").arg(i);
    WriteSettings(secondPath, values);

    // Connecting again moves all three connections to the second file, as the writes through two
    // of them below show.
    ASSERT_TRUE(ConnectSharedDatabase());
    LoadCurrentSettings();
    EXPECT_EQ(currentSettings.shopName, QStringLiteral("second1"));
    EXPECT_NE(currentSettings.shopName, firstShopName);

    // Statements of all three connections now reach the second file.
    EXPECT_TRUE(sharedDatabase.数据库连接1.Execute(
        QStringLiteral("UPDATE 设置 SET 店名 = ? WHERE 编号 = 1"), {QStringLiteral("改")}));
    EXPECT_TRUE(sharedDatabase.会员数据库连接.Execute(
        QStringLiteral("UPDATE 设置 SET 成人 = ? WHERE 编号 = 1"), {QStringLiteral("88")}));
    LoadCurrentSettings();
    EXPECT_EQ(currentSettings.shopName, QStringLiteral("改"));
    EXPECT_EQ(currentSettings.adultPrice, QStringLiteral("88"));

    // This names the first database again, as the shop name check below confirms.
    configuration.databaseFile = QStringLiteral("/Data/data.mdb");
    ASSERT_TRUE(ConnectSharedDatabase());
    LoadCurrentSettings();
    EXPECT_EQ(currentSettings.shopName, firstShopName);
}

TEST_F(SharedSettings, reconnecting_the_same_file_keeps_working)
{
    // Each of three connects in a row on one file must succeed and load data.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ConnectSharedDatabase());
        LoadCurrentSettings();
        EXPECT_FALSE(currentSettings.shopName.isEmpty());
    }
}

TEST_F(SharedSettings, missing_file_fails_to_connect_and_is_not_created)
{
    configuration.databaseFile = QStringLiteral("\\Data\\missing.mdb");
    EXPECT_FALSE(ConnectSharedDatabase());
    // A failed connect must not create the file, and the record loaded afterwards is all empty
    // texts.
    EXPECT_FALSE(QFileInfo::exists(DatabaseFilePath()));
    LoadCurrentSettings();
    EXPECT_EQ(Members(currentSettings), QStringList(settingColumns.size(), QString()));
}

TEST_F(SharedSettings, damaged_file_fails_to_connect_and_stays_untouched)
{
    configuration.databaseFile = QStringLiteral("/Data/damaged.mdb");
    const QString path = DatabaseFilePath();
    // 4096 bytes of one repeated value, which cannot be a database file.
    const QByteArray damaged(4096, '\x5A');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    EXPECT_FALSE(ConnectSharedDatabase());
    LoadCurrentSettings();
    EXPECT_TRUE(currentSettings.shopName.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed connect left the bytes exactly as written.
    EXPECT_EQ(file.readAll(), damaged);
}

TEST_F(SharedSettings, wrong_password_fails_to_connect)
{
    // Only the password differs from a good connect, so the failure comes from it alone.
    configuration.databasePassword = QStringLiteral("not the password");
    EXPECT_FALSE(ConnectSharedDatabase());
}

TEST_F(SharedSettings, missing_file_after_a_good_connect_gives_empty_settings)
{
    ASSERT_TRUE(ConnectSharedDatabase());
    LoadCurrentSettings();
    ASSERT_FALSE(currentSettings.shopName.isEmpty());

    configuration.databaseFile = QStringLiteral("/Data/missing.mdb");
    // After this failed connect the first file's data is no longer loaded: the record comes back
    // empty.
    EXPECT_FALSE(ConnectSharedDatabase());
    LoadCurrentSettings();
    EXPECT_TRUE(currentSettings.shopName.isEmpty());
}

TEST(ReadSettings, closed_recordset_gives_empty_texts)
{
    Recordset recordset;
    // A default Recordset was never opened; ReadSettings still returns a record, with every member
    // empty.
    const Settings settings = ReadSettings(recordset);
    EXPECT_EQ(Members(settings), QStringList(settingColumns.size(), QString()));
}

TEST(RunFolderPath, joins_with_single_slashes)
{
    // runFolder is global, so it is saved here and put back at the end.
    const QString saved = runFolder;
    runFolder = QStringLiteral("/tmp/run");
    // Backslashes become slashes and a leading separator is not doubled.
    EXPECT_EQ(RunFolderPath(QStringLiteral("\\Data\\data.mdb")),
              QStringLiteral("/tmp/run/Data/data.mdb"));
    EXPECT_EQ(RunFolderPath(QStringLiteral("/Data/data.mdb")),
              QStringLiteral("/tmp/run/Data/data.mdb"));
    EXPECT_EQ(RunFolderPath(QStringLiteral("Data/data.mdb")),
              QStringLiteral("/tmp/run/Data/data.mdb"));
    // Doubled backslashes collapse to single slashes.
    EXPECT_EQ(RunFolderPath(QStringLiteral("\\\\Data\\\\data.mdb")),
              QStringLiteral("/tmp/run/Data/data.mdb"));
    EXPECT_EQ(RunFolderPath(QStringLiteral("Configuration.ini")),
              QStringLiteral("/tmp/run/Configuration.ini"));
    // Empty text gives the folder itself, with no slash added.
    EXPECT_EQ(RunFolderPath(QString()), QStringLiteral("/tmp/run"));
    runFolder = QStringLiteral("/tmp/run/");
    // A trailing slash on runFolder is not doubled.
    EXPECT_EQ(RunFolderPath(QStringLiteral("\\update\\Version.ini")),
              QStringLiteral("/tmp/run/update/Version.ini"));
    runFolder = QStringLiteral("/");
    // With / as folder the result keeps one leading slash.
    EXPECT_EQ(RunFolderPath(QStringLiteral("\\Data\\data.mdb")), QStringLiteral("/Data/data.mdb"));
    runFolder = saved;
}

TEST(RunFolderPath, database_file_path_follows_the_configuration)
{
    const QString savedFolder = runFolder;
    // Both globals are copied so the test can restore them.
    const Configuration savedConfiguration = configuration;
    runFolder = QStringLiteral("/srv/pos");
    configuration.databaseFile = QStringLiteral("\\Data\\data.mdb");
    EXPECT_EQ(DatabaseFilePath(), QStringLiteral("/srv/pos/Data/data.mdb"));
    // DatabaseFilePath reads configuration on each call, so the change shows at once.
    configuration.databaseFile = QStringLiteral("/db/shop.db");
    EXPECT_EQ(DatabaseFilePath(), QStringLiteral("/srv/pos/db/shop.db"));
    runFolder = savedFolder;
    configuration = savedConfiguration;
}

} // namespace
