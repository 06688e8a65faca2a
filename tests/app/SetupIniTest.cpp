/*
 * Tests `ReadSetupIni` and `SaveSetupIni` in a fresh temporary run folder. Reading only reports
 * whether the setup file is new, which keys are missing, or a refusal text, and writes nothing.
 * Saving, which takes that read result, writes the file with mode 0600 and fills the global
 * `configuration`. The helpers read one key back from the file, give the file's permission bits as
 * `stat` reports them, and write raw bytes to a path, so each test can set up the file and then
 * compare file, permissions and `configuration` against each other.
 */
#include "support/TempRunFolder.h"

#include "app/SetupIni.h"
#include "data/Configuration.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Reads from the file at `SetupIniPath()` rather than from `configuration`, so tests can check
// that the values in use match the values on disk.
QString SetupValue(const char *key)
{
    return ReadIniValue(SetupIniPath(), QStringLiteral("配置"), QString::fromUtf8(key));
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file's permission bits as the system holds them.
unsigned UnixMode(const QString &path)
{
    struct stat status = {};
    // The 07777 mask drops the file-type bits and keeps the permission, setuid, setgid and sticky
    // bits: a regular file reporting 0100600 yields 0600. A failed `stat` yields 0, which fails
    // any 0600 check without crashing.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    // The `QFile` closes when the helper returns, so the bytes are on disk before the next read.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(SetupIni, first_start_writes_every_key_with_fresh_secrets_for_the_owner_only)
{
    QString firstPassword;
    QString firstKey;
    // Two first starts, each in a new run folder: start 0 records the generated secrets and start
    // 1 expects different ones, so fixed values would fail.
    for (int start = 0; start < 2; ++start) {
        TempRunFolder run;
        // Resetting the global keeps values left by an earlier test or start from satisfying the
        // checks.
        configuration = Configuration{};
        const SetupIniRead read = ReadSetupIni();
        EXPECT_TRUE(read.isNew);
        EXPECT_TRUE(read.refusal.isEmpty());
        EXPECT_FALSE(QFile::exists(SetupIniPath())) << "reading writes nothing";
        ASSERT_TRUE(SaveSetupIni(read));

        EXPECT_EQ(UnixMode(SetupIniPath()), 0600u);
        EXPECT_FALSE(QFile::exists(SetupIniPath() + QStringLiteral(".new")));
        EXPECT_EQ(SetupValue("数据库文件"), QStringLiteral("\\Data\\data.mdb"));
        EXPECT_EQ(SetupValue("默认账号"), QStringLiteral("admin"));
        EXPECT_EQ(SetupValue("更新服务器"), QString());
        EXPECT_FALSE(SetupValue("产品网址").isEmpty());
        // Lower bounds on the generated lengths: 8 characters for the default password and 16 for
        // each of the two secrets checked next.
        EXPECT_GE(SetupValue("默认密码").size(), 8);
        EXPECT_GE(SetupValue("数据库密码").size(), 16);
        EXPECT_GE(SetupValue("记住密码密钥").size(), 16);
        EXPECT_NE(SetupValue("数据库密码"), SetupValue("记住密码密钥"));

        // What is in use is what the file holds.
        EXPECT_EQ(configuration.databasePassword, SetupValue("数据库密码"));
        EXPECT_EQ(configuration.rememberedPasswordKey, SetupValue("记住密码密钥"));
        EXPECT_EQ(configuration.defaultPassword, SetupValue("默认密码"));
        // The stored `\Data\data.mdb` resolves to the run folder's `Data/data.mdb`, with the
        // backslashes turned into path separators.
        EXPECT_EQ(DatabaseFilePath(), run.File(QStringLiteral("Data/data.mdb")));

        if (start == 0) {
            firstPassword = configuration.databasePassword;
            firstKey = configuration.rememberedPasswordKey;
        } else {
            EXPECT_NE(configuration.databasePassword, firstPassword);
            EXPECT_NE(configuration.rememberedPasswordKey, firstKey);
        }
    }
}

TEST(SetupIni, existing_values_stay_and_only_missing_keys_are_added)
{
    TempRunFolder run;
    // A GBK file with CRLF line endings holding three keys, one of them with an empty value.
    WriteBytes(SetupIniPath(),
               ToGbk(QStringLiteral("[配置]\r\n数据库文件=\\库\\店.mdb\r\n"
                                    "数据库密码=keep-this-one\r\n更新服务器=\r\n")));
    // The file is made readable by group and others, so the 0600 check below shows that saving
    // narrows the mode again.
    QFile::setPermissions(SetupIniPath(),
                          ownerOnly | QFileDevice::ReadOther | QFileDevice::ReadGroup);

    const SetupIniRead read = ReadSetupIni();
    EXPECT_FALSE(read.isNew);
    // The missing keys are listed in this order. `更新服务器` is not among them because a key present
    // with an empty value counts as present.
    EXPECT_EQ(read.missingKeys,
              QStringList({QStringLiteral("记住密码密钥"), QStringLiteral("默认账号"),
                           QStringLiteral("默认密码"), QStringLiteral("产品网址")}));
    ASSERT_TRUE(SaveSetupIni(read));

    EXPECT_EQ(configuration.databaseFile, QStringLiteral("\\库\\店.mdb"));
    EXPECT_EQ(DatabaseFilePath(), run.File(QStringLiteral("库/店.mdb")));
    EXPECT_EQ(configuration.databasePassword, QStringLiteral("keep-this-one"));
    EXPECT_EQ(configuration.serverBaseUrl, QString()) << "an empty value is a value";
    EXPECT_FALSE(configuration.rememberedPasswordKey.isEmpty());
    EXPECT_EQ(SetupValue("记住密码密钥"), configuration.rememberedPasswordKey);
    EXPECT_EQ(UnixMode(SetupIniPath()), 0600u);
}

TEST(SetupIni, a_file_that_cannot_be_read_as_gbk_is_refused_and_left_as_it_is)
{
    const QByteArray files[] = {
        // Saved as UTF-8, with and without a byte-order mark.
        QStringLiteral("[配置]\r\n数据库文件=\\Data\\data.mdb\r\n数据库密码=abc\r\n").toUtf8(),
        "\xEF\xBB\xBF" + QStringLiteral("[配置]\r\n数据库密码=abc\r\n").toUtf8(),
        // A key name of bytes that are no GBK.
        ToGbk(QStringLiteral("[配置]\r\n")) + "\x80\xff=\xfe\xfe\r\n"
            + ToGbk(QStringLiteral("数据库密码=abc\r\n")),
    };
    for (const QByteArray &bytes : files) {
        TempRunFolder run;
        WriteBytes(SetupIniPath(), bytes);
        const SetupIniRead read = ReadSetupIni();
        EXPECT_TRUE(read.refusal.contains(QStringLiteral("GBK"))) << read.refusal.toStdString();
        QFile file(SetupIniPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A refused file stays byte for byte as written; no fresh secrets are added.
        EXPECT_EQ(file.readAll(), bytes) << "never a second section of fresh secrets";
    }
}

TEST(SetupIni, a_value_with_a_control_character_is_refused_by_name)
{
    TempRunFolder run;
    // `QByteArray("\0", 1)` is needed for the NUL byte, since a plain string literal would end
    // there. The NUL falls inside the value of `数据库文件`.
    const QByteArray bytes = ToGbk(QStringLiteral("[配置]\r\n数据库文件=\\Data\\da"))
        + QByteArray("\0", 1) + ToGbk(QStringLiteral("ta.mdb\r\n数据库密码=abc\r\n"));
    WriteBytes(SetupIniPath(), bytes);
    const SetupIniRead read = ReadSetupIni();
    EXPECT_TRUE(read.refusal.contains(QStringLiteral("数据库文件"))) << read.refusal.toStdString();
    EXPECT_TRUE(read.refusal.contains(QStringLiteral("控制字符")));
}

TEST(SetupIni, values_that_are_no_gbk_are_read_without_harm)
{
    TempRunFolder run;
    // Here only the value of `默认账号` holds bytes that are not GBK. Unlike a key name made of such
    // bytes, this is neither refused nor a reason for saving to fail.
    WriteBytes(SetupIniPath(),
               ToGbk(QStringLiteral("[配置]\r\n数据库密码=abc\r\n默认账号=")) + "\x81\x20\r\n");

    const SetupIniRead read = ReadSetupIni();
    EXPECT_TRUE(read.refusal.isEmpty());
    EXPECT_TRUE(SaveSetupIni(read));
    EXPECT_EQ(configuration.databasePassword, QStringLiteral("abc"));
    EXPECT_FALSE(configuration.rememberedPasswordKey.isEmpty());
}
