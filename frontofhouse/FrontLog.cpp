/*
 * Defines lcFront, named buffetpos.frontofhouse, for the front-of-house warnings.
 */
#include "frontofhouse/FrontLog.h"

Q_LOGGING_CATEGORY(lcFront, "buffetpos.frontofhouse")
