#pragma once

#include <QString>

// Moves that last: a new file is written under a temporary name, synced, and moved into place.

// Renames without replacing: a file that appeared at the target meanwhile stays untouched.
// False (errno set) when the target exists or the rename fails.
bool RenameWithoutReplacing(const QString &from, const QString &to);

// Makes a rename in the folder last through a power cut.
bool SyncFolder(const QString &folder);
