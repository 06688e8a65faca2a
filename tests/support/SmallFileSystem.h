#pragma once

#include <QString>

// A small tmpfs mounted over a folder for one test, holding a copy of what the folder held, so
// that the test can fill it up or make it read-only under the program's files. Mounting needs
// root (CI runs as root): without it Mounted() is false and Why() says why, for the test's skip.
// The folder is uncovered again, with its old content, when this ends.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(const QString &folder, int megabytes = 16);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool Mounted() const { return mounted; }
    QString Why() const { return why; }

    // Takes every free byte with a file of its own; Free gives them back.
    bool Fill();
    void Free();
    // Remounts read-only: every write fails with EROFS.
    bool MakeReadOnly();

private:
    QString folder;
    bool mounted = false;
    QString why;
};
