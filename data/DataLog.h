#pragma once

#include <QLoggingCategory>

// Failures of the database layer and the data store, with the engine's error text; never a key
// or a password.
Q_DECLARE_LOGGING_CATEGORY(lcData)
