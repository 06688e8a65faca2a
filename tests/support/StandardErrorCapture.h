#pragma once

#include <QString>
#include <QTemporaryFile>

// Sends the process's standard error (file descriptor 2) into a file while it lives, so that a
// test reads what the program wrote there: the logged failures go the same way as in a real run.
class StandardErrorCapture
{
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

    // Everything written to standard error so far.
    QString Text();

private:
    void Restore();

    QTemporaryFile file;
    int savedDescriptor = -1;
};
