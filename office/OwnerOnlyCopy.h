#pragma once

#include <QString>

// Byte copies into new files that only their owner can read, for the back-ups and the restore.

enum class CopyOutcome {
    Copied,
    TargetExists, // nothing was written: the target was there already
    Failed, // nothing is left at the target
};

// Copies source into a new file target (mode 0600), created exclusively so that an existing
// file is never overwritten, and flushes it to the disk. A failed copy removes what it wrote.
CopyOutcome CopyToNewOwnerOnlyFile(const QString &source, const QString &target, QString &error);

// Creates the folder (mode 0700) when missing and makes an existing one owner-only.
bool MakeOwnerOnlyFolder(const QString &folder, QString &error);

// Flushes a folder's entries (a new or renamed file) to the disk.
void SyncFolder(const QString &folder);
