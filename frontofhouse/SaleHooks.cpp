/*
 * Holds the one after-sale callback, which stays empty until set.
 */
#include "frontofhouse/SaleHooks.h"

std::function<void()> onSaleWritten;
