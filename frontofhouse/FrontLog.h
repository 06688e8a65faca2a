#pragma once

#include <QLoggingCategory>

// Failures seen by the front-of-house windows, with the error text behind the message shown.
Q_DECLARE_LOGGING_CATEGORY(lcFront)
