#pragma once

#include "data/FileMoves.h"

#include <QString>

#include <stop_token>

// File work for the back-ups and the restore: files only their owner can read, written under a
// temporary name and renamed into place when whole.

// What kind of fault stopped a file operation, for the message the owner sees.
enum class FileFault {
    None,
    NoFolder, // the folder is missing, cannot be made or is no folder
    NoSpace, // the disk or the quota is full
    NoRight, // the account may not write there, or the folder is not its own
    Other,
};

struct FileError
{
    FileFault fault = FileFault::None;
    QString text; // for the log

    // Records errno's meaning for an operation on a path.
    void FromErrno(int errorNumber, const QString &what, const QString &path);
    void Set(FileFault kind, const QString &message)
    {
        fault = kind;
        text = message;
    }
};

// A file descriptor that is closed on every path out.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd(fd) { }
    ~FileDescriptor();
    FileDescriptor(FileDescriptor &&other) noexcept : fd(other.fd) { other.fd = -1; }
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int Get() const { return fd; }
    bool IsOpen() const { return fd >= 0; }
    // Closes now; false when the close reports a write error (errno tells which).
    bool Close();

private:
    int fd = -1;
};

// Opens a file for reading when it is a regular file (a symbolic link to one is followed). A
// FIFO, a device or a folder is refused before it is opened for reading, and the open itself
// never waits, so that nothing blocks on what the path names. notRegular tells a refused kind
// of file from a missing or unreadable one.
FileDescriptor OpenRegularFile(const QString &path, qint64 &size, bool &notRegular,
                               FileError &error);

// Creates a new, empty file (mode 0600) exclusively: an existing file or a planted link is
// never written through.
FileDescriptor CreateOwnerOnlyFile(const QString &path, FileError &error);

// Creates a new temporary file (mode 0600) in the folder under a hidden name that no back-up
// takes, and gives its path.
FileDescriptor CreateTemporaryFile(const QString &folder, QString &path, FileError &error);

// Copies at most limit bytes (all when negative) from the source's current offset to the
// target's; copied counts them. Stops with an error when stop is requested.
bool CopyBytes(int from, int to, qint64 limit, qint64 &copied, const std::stop_token &stop,
               const QString &target, FileError &error);

// Flushes a file to the disk and closes it.
bool FlushAndClose(FileDescriptor &file, const QString &path, FileError &error);

// Makes the folder for files only its owner reads: creates it (mode 0700) when missing, makes an
// existing one owner-only. A symbolic link to a folder this account owns is followed. Gives the
// folder's real path, in which a file renamed into place never crosses file systems.
bool PrepareOwnerOnlyFolder(const QString &folder, QString &realFolder, FileError &error);
