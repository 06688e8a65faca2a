#pragma once

#include <QByteArray>
#include <QString>

// Files that hold secrets or the shop's data: readable by their owner only.

// Why a file was not written, by the class of the system's error, so that the caller can tell
// the user what to do about it.
enum class WriteFailure {
    None,
    DiskFull, // no space left, or the quota or the file size limit reached
    NotWritable, // no right to write in the folder, or the file system is read-only
    Other,
};

struct WriteResult
{
    WriteFailure failure = WriteFailure::None;
    explicit operator bool() const { return failure == WriteFailure::None; }
};

// The class of an errno value.
WriteFailure WriteFailureOf(int error);

// What the user reads when fileName (as the user knows it, e.g. "setup.ini") was not saved.
QString WriteFailureText(WriteFailure failure, const QString &fileName);

// Writes the whole file with mode 0600: into a new file of a fresh name beside it (path +
// ".new." and six characters), every write, the sync and the close checked, then renamed over
// the file, so that a link planted at the name is replaced, never followed, and a reader, or a
// start after a crash or power cut, finds the old content or the new, never a part. On failure
// the old file is left as it was, the temporary removed, the error logged and its class returned.
WriteResult WritePrivateFile(const QString &path, const QByteArray &bytes);

// Takes every right of other accounts from an existing file or folder (leaving at most 0600 for
// a file, 0700 for a folder); a link is left alone. Returns false (and logs) when the mode could
// not be changed; true when there is nothing at the path.
bool MakeOwnerOnly(const QString &path);
