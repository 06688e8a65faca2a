#pragma once

#include <QLoggingCategory>

// Failures of the platform adapters (network, mail), with the engine's error text.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
