#include "app/SetupIni.h"

#include "data/Configuration.h"
#include "platform/Cipher.h"
#include "platform/IniFile.h"

#include <QFile>
#include <functional>
#include <vector>

namespace {

const QString section = QStringLiteral("配置");

// Stands for a key that the file does not hold; no INI value can contain U+0001.
const QString missingValue = QStringLiteral("\u0001");

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

struct SetupKey
{
    QString name;
    QString Configuration::*member;
    std::function<QString()> makeDefault;
};

const std::vector<SetupKey> &SetupKeys()
{
    static const std::vector<SetupKey> keys = {
        {QStringLiteral("数据库文件"), &Configuration::databaseFile,
         [] { return QStringLiteral("\\Data\\data.mdb"); }},
        {QStringLiteral("数据库密码"), &Configuration::databasePassword,
         [] { return RandomText(24); }},
        {QStringLiteral("记住密码密钥"), &Configuration::rememberedPasswordKey,
         [] { return RandomText(24); }},
        // No update server until the owner names one.
        {QStringLiteral("更新服务器"), &Configuration::serverBaseUrl, [] { return QString(); }},
        {QStringLiteral("默认账号"), &Configuration::defaultAccount,
         [] { return QStringLiteral("admin"); }},
        {QStringLiteral("默认密码"), &Configuration::defaultPassword, [] { return RandomText(8); }},
        {QStringLiteral("产品网址"), &Configuration::productWebAddress,
         [] { return QStringLiteral("https://www.example.com/"); }},
    };
    return keys;
}

// Creates the file empty with owner-only rights, so that no secret is ever readable by others.
void CreatePrivateFile(const QString &path)
{
    if (QFile::exists(path))
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly, ownerOnly))
        file.close();
}

} // namespace

QString SetupIniPath()
{
    return RunFolderPath(QStringLiteral("setup.ini"));
}

bool LoadSetupIni()
{
    const QString path = SetupIniPath();
    CreatePrivateFile(path);

    bool saved = true;
    for (const SetupKey &key : SetupKeys()) {
        QString value = ReadIniValue(path, section, key.name, missingValue);
        if (value == missingValue) {
            value = key.makeDefault();
            saved = WriteIniValue(path, section, key.name, value) && saved;
        }
        configuration.*key.member = value;
    }
    QFile::setPermissions(path, ownerOnly);
    return saved;
}
