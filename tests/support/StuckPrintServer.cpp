/*
 * Opens a loopback TCP socket on a port the system chooses and points CUPS_SERVER at it for as
 * long as the object lives. Any socket, bind, listen or port-lookup failure leaves the socket at
 * -1 and the environment untouched. Because of that, the destructor restores the variable only
 * when the constructor got as far as setting it.
 */
#include "StuckPrintServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

StuckPrintServer::StuckPrintServer()
{
    socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0)
        return;
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    where.sin_port = 0; // the system picks a free port
    socklen_t size = sizeof where;
    // The listen backlog of 64 lets the system complete that many connections that are never
    // accepted. getsockname reads back the port that binding to port 0 picked.
    if (::bind(socket, reinterpret_cast<sockaddr *>(&where), size) != 0 || ::listen(socket, 64) != 0
        || ::getsockname(socket, reinterpret_cast<sockaddr *>(&where), &size) != 0) {
        ::close(socket);
        socket = -1;
        return;
    }
    address = QStringLiteral("127.0.0.1:%1").arg(ntohs(where.sin_port));
    // Whether the variable was set is kept apart from its value, so a variable that was set but
    // empty is put back as set rather than removed.
    hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    previousServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", address.toLatin1());
}

StuckPrintServer::~StuckPrintServer()
{
    if (socket < 0)
        return;
    // Connections never taken are reset when the listening socket closes.
    ::close(socket);
    if (hadServer)
        qputenv("CUPS_SERVER", previousServer);
    else
        qunsetenv("CUPS_SERVER");
}
