#pragma once

#include <QLoggingCategory>

// Failures of the start-up: setup.ini, the run folder, a new installation.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
