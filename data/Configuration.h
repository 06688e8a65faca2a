#pragma once

#include <QString>

// Values of setup.ini, section 配置, held for the whole run. The program fills them at start
// (app/); tests set them directly.
struct Configuration
{
    QString databaseFile
        = QStringLiteral("/Data/data.mdb"); // 数据库文件, relative to the run folder
    QString databasePassword; // 数据库密码
    QString rememberedPasswordKey; // 记住密码密钥
    QString serverBaseUrl; // 更新服务器
    QString defaultAccount; // 默认账号
    QString defaultPassword; // 默认密码
    QString productWebAddress; // 产品网址
};

extern Configuration configuration;

// The folder of the executable or the one given with --run-folder; every file of the system
// lives under it. No trailing slash.
extern QString runFolder;

// runFolder joined with a relative path; backslashes are read as "/".
QString RunFolderPath(const QString &relative);

// Full path of the database file: the run folder followed by databaseFile.
QString DatabaseFilePath();
