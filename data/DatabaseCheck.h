#pragma once

#include <QString>
#include <stop_token>

class DatabaseConnection;

// Whether the open database passes SQLite's quick check (every page readable and every b-tree
// whole). A damaged file fails, and the check's result goes to standard error; the file is
// only read.
bool DatabaseIsIntact(DatabaseConnection &connection);

// The same check of a file on a read-only handle of its own, outside the shared handles, so
// that it may run on a worker thread while the program uses the file. It reads and decrypts
// every page, which takes its time on a large file; a stop asked through the token interrupts
// it.
enum class DatabaseFileCheck { Intact, Damaged, Stopped };
DatabaseFileCheck CheckDatabaseFile(const QString &filePath, const QString &password,
                                    std::stop_token stop = {});
