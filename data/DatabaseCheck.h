#pragma once

#include <QString>
#include <stop_token>

class DatabaseConnection;

// Whether the open database passes SQLite's quick check (every page readable and every b-tree
// whole). A damaged file fails, and the check's result goes to standard error; the file is
// only read.
bool DatabaseIsIntact(DatabaseConnection &connection);

// Opens the file with its key and makes the same check, on a handle of its own outside the
// shared ones, so that it may run on a worker thread. A file that is missing, is no database
// or does not open with the key is damaged too. The check itself only reads (opening may roll
// back what a write cut short left in the journal, as any open does); it reads and decrypts
// every page, which takes its time on a large file. A stop asked through the token
// interrupts it.
enum class DatabaseFileCheck { Intact, Damaged, Stopped };
DatabaseFileCheck CheckDatabaseFile(const QString &filePath, const QString &password,
                                    std::stop_token stop = {});
