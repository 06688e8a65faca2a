#pragma once

#include <QString>
#include <stop_token>

// What the sign-in window shows about the program's version.
struct VersionNotice
{
    QString localVersion; // 版本号 of update/Version.ini, empty when missing
    float remoteVersion = 0; // the server's Version.txt as a number; 0 when unread or no number
    QString labelText; // text of 版本信息标签
    bool labelVisible = true; // 版本信息标签 shown
    bool linkVisible = false; // 超级链接框1 shown
    QString linkText; // text of 超级链接框1 when shown
};

// The local version: 版本号 in section 版本号 of the file, empty when missing.
QString ReadLocalVersion(const QString &versionIniPath);

// Reads serverBaseUrl + "/update/Version.txt" (the read is tried offline too), then compares
// it with the local version; no server configured asks nobody. Runs off the UI thread: it touches
// no window, and a stop asked through the token ends the read.
VersionNotice CheckForNewVersion(const QString &serverBaseUrl, const QString &localVersion,
                                 std::stop_token stop = {});
