#pragma once

#include <QLoggingCategory>

// Failures of the platform layer (HTTP, printing, files), with the error text of the system.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
