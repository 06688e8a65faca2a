/*
 * Points the process's stderr descriptor at a temporary file while the object lives, keeping a
 * duplicate of the original so Restore can put it back once. Text rereads the file from its start.
 */
#include "StandardErrorCapture.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

StandardErrorCapture::StandardErrorCapture()
{
    if (!file.open())
        return;
    // Flushes stdio so earlier output goes to the real stderr, not the file.
    std::fflush(stderr);
    savedDescriptor = dup(STDERR_FILENO);
    // If dup fails, stderr is left as it was and Restore does nothing.
    if (savedDescriptor >= 0)
        dup2(file.handle(), STDERR_FILENO);
}

StandardErrorCapture::~StandardErrorCapture()
{
    Restore();
}

void StandardErrorCapture::Restore()
{
    if (savedDescriptor < 0)
        return;
    // Pushes buffered text into the file before the descriptor switches back.
    std::fflush(stderr);
    dup2(savedDescriptor, STDERR_FILENO);
    close(savedDescriptor);
    savedDescriptor = -1;
}

QString StandardErrorCapture::Text()
{
    std::fflush(stderr);
    QFile written(file.fileName());
    if (!written.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(written.readAll());
}
