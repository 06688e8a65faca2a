#pragma once

#include <QByteArray>
#include <QString>

// A print server that never answers: a socket on 127.0.0.1 that takes connections (the
// system completes them) and never reads or replies, as a hung or stopped CUPS server does.
// While it lives CUPS_SERVER names it, for this process and the children it starts. Its end
// resets every connection, so a job stuck on it fails and ends. CUPS keeps the server it found
// per thread: a process that has printed already may go on asking that one, so a test of it
// runs in a process of its own (ChildTest.h).
class StuckPrintServer
{
public:
    StuckPrintServer();
    ~StuckPrintServer();
    StuckPrintServer(const StuckPrintServer &) = delete;
    StuckPrintServer &operator=(const StuckPrintServer &) = delete;

    bool IsListening() const { return socket >= 0; }
    // "127.0.0.1:PORT".
    QString Address() const { return address; }

private:
    int socket = -1;
    QString address;
    bool hadServer = false;
    QByteArray previousServer;
};
