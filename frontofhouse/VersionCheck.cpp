/*
 * Reads the local version from an ini file and compares it with the number the update server
 * publishes. The result is what the sign-in window shows.
 */
#include "frontofhouse/VersionCheck.h"

#include "data/NumberText.h"
#include "platform/Http.h"
#include "platform/IniFile.h"

#include <cmath>

namespace {
// A version number is a few bytes; anything much larger is no version file.
constexpr qint64 maxVersionFileBytes = 64 * 1024;
constexpr int versionTimeoutMs = 5000;
} // namespace

QString ReadLocalVersion(const QString &versionIniPath)
{
    return ReadIniValue(versionIniPath, QStringLiteral("版本号"), QStringLiteral("版本号"));
}

VersionNotice CheckForNewVersion(const QString &serverBaseUrl, const QString &localVersion,
                                 std::stop_token stop)
{
    VersionNotice notice;
    notice.localVersion = localVersion;

    // A blank server address makes no request at all, and the default result is used in its place.
    const HttpResult answer = serverBaseUrl.trimmed().isEmpty()
        ? HttpResult{}
        : HttpGet(serverBaseUrl + QStringLiteral("/update/Version.txt"), versionTimeoutMs,
                  maxVersionFileBytes, stop);
    const QString remoteText = answer.ok ? QString::fromUtf8(answer.body).trimmed() : QString();
    notice.remoteVersion = float(TextToNumber(remoteText));
    // "inf", "nan" or a number beyond single precision is no version either.
    if (!std::isfinite(notice.remoteVersion))
        notice.remoteVersion = 0;

    notice.labelText = localVersion + QStringLiteral(" Beta");
    // Offline, the label keeps its text and no link is offered, even when the read above returned
    // a number.
    if (!IsOnline())
        return notice;

    // Only a strictly greater remote number shows the link: local "1.2" against remote 1.3 does. A
    // remote 0 never does unless the local number is negative.
    if (float(TextToNumber(localVersion)) < notice.remoteVersion) {
        notice.labelVisible = false;
        notice.linkVisible = true;
        notice.linkText = QStringLiteral("有新版本 ") + SingleToText(notice.remoteVersion)
            + QStringLiteral(".17.23");
    }
    return notice;
}
