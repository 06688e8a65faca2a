#include "office/OfficeLog.h"

Q_LOGGING_CATEGORY(lcOffice, "buffetpos.office")
