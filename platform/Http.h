#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <stop_token>

// Reads a URL into bytes over libcurl, with connect and total time-outs and a size limit.
// A failure (no answer, an HTTP error status, too large, a stop asked through the token) gives
// nothing. The token is read while the transfer waits, so a stop ends it within a second.
struct HttpResult
{
    bool ok = false;
    QByteArray body;
};

HttpResult HttpGet(const QString &url, int timeoutMs = 5000, qint64 maxBytes = 1 << 20,
                   std::stop_token stop = {});

// Whether the computer is online: a default route in /proc/net/route. Tests replace it.
bool IsOnline();
// The check IsOnline makes without a probe, on the text of a route table in the format of
// /proc/net/route.
bool HasDefaultRouteIn(const QByteArray &routeTable);
void SetOnlineProbe(std::function<bool()> probe);
