#pragma once

#include <QLoggingCategory>

// Failures of the platform adapters (files, locks, network, mail, printers), with the error text.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
