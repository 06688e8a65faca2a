/*
 * Runs an inline Python HTTP server as a child process. The script binds an ephemeral loopback
 * port, prints that port as its first line, then serves the folder given as its first argument,
 * sleeping the second argument's seconds before each GET. The constructor reads that line into
 * port, and Stop kills the process.
 */
#include "LocalHttpServer.h"

namespace {
// Binds port 0 and prints the port it got before serving.
const char *serverScript = R"(
import functools, http.server, sys, time
class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        time.sleep(int(sys.argv[2]))
        super().do_GET()
handler = functools.partial(Handler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print(server.server_address[1], flush=True)
server.serve_forever()
)";
} // namespace

LocalHttpServer::LocalHttpServer(const QString &folder, int answerDelaySeconds)
{
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"), QString::fromLatin1(serverScript), folder,
                   QString::number(answerDelaySeconds)});
    // If python3 does not start, port stays 0 and IsRunning reports false.
    if (!process.waitForStarted(10000))
        return;
    // A failed 10 s read wait ends the loop with no line, and toInt of the empty text leaves port
    // at 0.
    while (!process.canReadLine() && process.waitForReadyRead(10000)) { }
    port = process.readLine().trimmed().toInt();
}

LocalHttpServer::~LocalHttpServer()
{
    Stop();
}

QString LocalHttpServer::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void LocalHttpServer::Stop()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(10000);
    }
}
