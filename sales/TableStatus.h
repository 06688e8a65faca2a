#pragma once

#include "data/TableStatuses.h"

#include <QString>

// Whether the text is one of the five statuses of data/TableStatuses.h.
bool IsKnownTableStatus(const QString &status);

// Picture numbers in the order of data/TableStatuses.h (vacant, in use, timed out, reserved,
// disabled); any other status text has no picture.
inline constexpr int noTablePicture = -1;
int TableStatusPicture(const QString &status);
