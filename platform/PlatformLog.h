#pragma once

#include <QLoggingCategory>

// Failures of the platform adapters (files, locks, translations), with the system's error text.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
