/*
 * Defines the logging category under which the sales reads and writes log their failures.
 */
#include "sales/SalesLog.h"

Q_LOGGING_CATEGORY(lcSales, "buffetpos.sales")
