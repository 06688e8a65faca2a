#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Reads a URL into bytes over libcurl, with connect and total time-outs and a size limit.
// A failure (no answer, an HTTP error status, too large) gives nothing.
struct HttpResult
{
    bool ok = false;
    QByteArray body;
};

HttpResult HttpGet(const QString &url, int timeoutMs = 5000, qint64 maxBytes = 1 << 20);

// Whether the computer is online: a default route in /proc/net/route. Tests replace it.
bool IsOnline();
void SetOnlineProbe(std::function<bool()> probe);
