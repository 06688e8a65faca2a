#pragma once

#include <QProcess>
#include <QString>

// A real HTTP server (python3's http.server) on 127.0.0.1 serving a folder, on a port the
// server picks itself, so that parallel tests never collide. Stopped on destruction. A server
// with an answer delay holds every request that long before it answers (a slow server).
class LocalHttpServer
{
public:
    explicit LocalHttpServer(const QString &folder, int answerDelaySeconds = 0);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    bool IsRunning() const { return port != 0; }
    // "http://127.0.0.1:PORT", without a trailing slash.
    QString BaseUrl() const;
    void Stop();

private:
    QProcess process;
    int port = 0;
};
