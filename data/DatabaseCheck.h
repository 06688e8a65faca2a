#pragma once

class DatabaseConnection;

// Whether the open database passes SQLite's quick check (every page readable and every b-tree
// whole). A damaged file fails, and the check's result goes to standard error; the file is
// only read.
bool DatabaseIsIntact(DatabaseConnection &connection);
