#pragma once

#include <QLoggingCategory>

// Failures of the database layer, with SQLite's error text; never a key or a password.
Q_DECLARE_LOGGING_CATEGORY(lcData)
