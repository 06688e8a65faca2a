#pragma once

#include <QByteArray>
#include <QString>

// Files that hold secrets or the shop's data: readable by their owner only.

// Writes the whole file with mode 0600: into a new file of a fresh name beside it (path +
// ".new." and six characters), synced, then renamed over the file, so that a link planted at the
// name is replaced, never followed, and a reader, or a start after a crash or power cut, finds the
// old content or the new, never a part. Returns false (and logs) when it could not.
bool WritePrivateFile(const QString &path, const QByteArray &bytes);

// Takes every right of other accounts from an existing file or folder (leaving at most 0600 for
// a file, 0700 for a folder); a link is left alone. Returns false (and logs) when the mode could
// not be changed; true when there is nothing at the path.
bool MakeOwnerOnly(const QString &path);
