#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QVariantList>

class DatabaseConnection;

// Failures of the back office's rules and writes, with the engine's error text.
Q_DECLARE_LOGGING_CATEGORY(lcOffice)

// Runs one statement; a failure is logged as "<what> failed:" with the engine's error text.
bool ExecuteLogged(DatabaseConnection &connection, const char *what, const QString &sql,
                   const QVariantList &parameters = {});
