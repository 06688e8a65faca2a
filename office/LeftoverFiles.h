#pragma once

#include <QStringList>

// Files the program writes under a temporary name and renames into place when whole stay behind
// when the process is killed or the power fails in between; nothing else removes them, and a
// back-up's or a restore's is as large as the database.
//
// Removes them by their exact names, each in the folder its writer uses:
//   the run folder   账单.htm and temp.htm followed by ".new." and six letters or digits
//                    (written by WritePrivateFile); setup.ini, Configuration.ini, Config.ini
//                    and update/Version.ini followed by the same, or by "." and six letters of
//                    both cases (left by QSaveFile, which earlier versions wrote them with)
//   the database's   the database file's name followed by ".restoring" (and that file's
//   folder           "-journal", "-wal" or "-shm"), the restore's copy
//   Table            ".backup-" and six letters or digits, a back-up's or an initialisation's
//                    copy
// Only regular files of this account and links are removed; a link is removed itself, never
// followed. Folders that are not this account's are left alone. Every removal is logged.
//
// Run at start, with the single-instance guard held and before anything writes such a file: no
// other process may be writing one of them. Returns the paths removed.
QStringList RemoveLeftoverFiles();
