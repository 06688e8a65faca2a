#include "platform/Http.h"

#include "platform/PlatformLog.h"

#include <QUrl>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

struct Download
{
    QByteArray body;
    qint64 maxBytes = 0;
};

size_t AppendBody(char *data, size_t size, size_t count, void *userData)
{
    auto *download = static_cast<Download *>(userData);
    const size_t length = size * count;
    // Returning less than was given aborts the transfer.
    if (download->body.size() + qint64(length) > download->maxBytes)
        return 0;
    download->body.append(data, qsizetype(length));
    return length;
}

// libcurl calls this at least once a second while a transfer runs; non-zero aborts it.
int AbortWhenStopped(void *userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::stop_token *>(userData)->stop_requested() ? 1 : 0;
}

struct EasyCleanup
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};

} // namespace

HttpResult HttpGet(const QString &url, int timeoutMs, qint64 maxBytes, std::stop_token stop)
{
    if (stop.stop_requested())
        return {};
    static std::once_flag curlStarted;
    std::call_once(curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
    if (!curl) {
        qCWarning(lcPlatform) << "libcurl could not start a transfer";
        return {};
    }
    Download download;
    download.maxBytes = maxBytes;
    const QByteArray address = url.toUtf8();
    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    // Only the web: a configured address or a redirect never reaches files or other schemes.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L); // time-outs without signals: thread-safe
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L); // a status of 400 or more fails
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, AbortWhenStopped);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &stop);

    char curlError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, curlError);

    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        // The address without any user name or password it may carry.
        qCWarning(lcPlatform).noquote()
            << "reading" << QUrl(url).toDisplayString(QUrl::RemoveUserInfo) << "failed:"
            << (curlError[0] ? QString::fromUtf8(curlError)
                             : QString::fromUtf8(curl_easy_strerror(result)));
        return {};
    }
    return {true, download.body};
}
