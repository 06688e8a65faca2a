#pragma once

#include "sales/TableStatusRule.h"

#include <QString>

// Asks the status rule whether the table's status allows the operation; a refusal is shown to
// the cashier as an information message. True only when the operation may go on.
bool StatusAllows(TableOperation operation, const QString &status);
