#pragma once

#include <QLoggingCategory>

// Failures of the front of house's rules and writes, with the engine's error text.
Q_DECLARE_LOGGING_CATEGORY(lcSales)
