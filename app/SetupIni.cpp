/*
 * Reads and saves setup.ini, whose one section holds the start-up values of the configuration. A
 * table of keys ties each key name to a Configuration member and to a maker of its default.
 * ReadSetupIni walks that table to fill the global configuration and lists the keys it had to make
 * up. NewSetupIniBytes and SaveSetupIni walk the same table to write those values back, so
 * ReadSetupIni must run first. Reading refuses a file that is unreadable, not GBK or holds control
 * characters, and refuses a made-up database key beside an existing database.
 */
#include "app/SetupIni.h"

#include "app/AppLog.h"
#include "data/Configuration.h"
#include "platform/Cipher.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/PrivateFile.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <vector>

namespace {

const QString section = QStringLiteral("配置");

// One row of the key table: the name as the file writes it, and the Configuration member it fills,
// as a pointer to member so that one loop serves every key. Also the function that makes the value
// when the file lacks the key.
struct SetupKey
{
    QString name;
    QString Configuration::*member;
    std::function<QString()> makeDefault;
};

// Built once, on the first call. The vector's order is the order of the lines NewSetupIniBytes
// writes, and the index ReadSetupIni pairs with the values it reads.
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

bool HasControlCharacter(const QString &value)
{
    for (const QChar c : value) {
        // Tab, CR and LF count too; a value holding a line break would split its key=value line
        // when written back.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

// A file that exists but holds nothing but blanks counts as none.
bool IsBlankFile(const QString &path, bool &readable)
{
    QFile file(path);
    // readable tells an unreadable file apart from an empty one; when the open fails, nothing is
    // read and the file does not count as blank.
    readable = file.open(QIODevice::ReadOnly);
    return readable && file.readAll().trimmed().isEmpty();
}

QString Refusal(const QString &reason)
{
    // Logs the reason and hands it back, so that a caller stores and logs it in one expression.
    qCWarning(lcApp).noquote() << "setup.ini refused:" << reason;
    return reason;
}

} // namespace

QString SetupIniPath()
{
    return RunFolderPath(QStringLiteral("setup.ini"));
}

SetupIniRead ReadSetupIni()
{
    SetupIniRead read;
    const QString path = SetupIniPath();
    bool readable = true;
    // For an absent file IsBlankFile is not called, so readable stays true.
    read.isNew = !QFileInfo::exists(path) || IsBlankFile(path, readable);
    if (!readable) {
        read.refusal = Refusal(QStringLiteral("无法读取 setup.ini，请检查它的权限后再启动。"));
        return read;
    }
    // A file saved in another encoding would read as a file without keys, and fresh secrets
    // would be appended to it.
    if (!read.isNew && !IsGbkIniFile(path)) {
        read.refusal = Refusal(QStringLiteral(
            "setup.ini 不是 GBK 编码，无法读取。请把它另存为 GBK（简体中文）编码后再启动。"));
        return read;
    }

    QStringList names;
    for (const SetupKey &key : SetupKeys())
        names << key.name;
    // A new file reads nothing: names.size() empty optionals, so every key takes the missing
    // branch below.
    const QList<std::optional<QString>> values = read.isNew
        ? QList<std::optional<QString>>(names.size())
        : ReadIniValues(path, section, names);
    bool keyMissing = false;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // i indexes both names and SetupKeys(), which come from the same table in the same order.
        const SetupKey &key = SetupKeys()[size_t(i)];
        const bool present = values[i].has_value();
        const QString value = values[i].value_or(QString());
        // The first such value ends the read; the configuration members that earlier keys set keep
        // their values.
        if (present && HasControlCharacter(value)) {
            read.refusal = Refusal(
                QStringLiteral("setup.ini 中“%1”的值含有控制字符，请改正后再启动。").arg(key.name));
            return read;
        }
        if (present) {
            // A present key is used even when its value is empty; only an absent key gets a
            // default.
            configuration.*key.member = value;
        } else {
            configuration.*key.member = key.makeDefault();
            read.missingKeys << key.name;
            keyMissing = keyMissing || key.member == &Configuration::databasePassword;
        }
    }
    // The database's key is made only with its database: a new key beside an existing file
    // would be the only copy written, and it would not open the file.
    if (keyMissing && QFileInfo::exists(DatabaseFilePath())) {
        // For a new file every key is missing, so the message names the absent or blank file;
        // otherwise only the database password was missing.
        read.refusal = Refusal(
            read.isNew ? QStringLiteral("setup.ini 不存在或是空的，但数据库文件已存在。"
                                        "请从备份中恢复 setup.ini 后再启动。")
                       : QStringLiteral("setup.ini 中缺少“数据库密码”，但数据库文件已存在。"
                                        "请从备份中恢复 setup.ini 后再启动。"));
    }
    return read;
}

QByteArray NewSetupIniBytes()
{
    // The result is the section line, then one key=value line per table row, each ended by CRLF,
    // converted to GBK as a whole.
    QString text = u'[' + section + QStringLiteral("]\r\n");
    for (const SetupKey &key : SetupKeys())
        text += key.name + u'=' + configuration.*key.member + QStringLiteral("\r\n");
    return ToGbk(text);
}

WriteResult SaveSetupIni(const SetupIniRead &read)
{
    const QString path = SetupIniPath();
    if (read.isNew)
        return WritePrivateFile(path, NewSetupIniBytes());
    // Only the missing keys go, with the values ReadSetupIni put into the configuration; the keys
    // already in the file are not rewritten.
    QList<std::pair<QString, QString>> missing;
    for (const SetupKey &key : SetupKeys()) {
        if (read.missingKeys.contains(key.name))
            missing.append({key.name, configuration.*key.member});
    }
    const WriteResult saved = WriteIniValues(path, section, missing);
    if (!saved)
        qCWarning(lcApp) << "setup.ini: the missing keys cannot be saved";
    return saved;
}
