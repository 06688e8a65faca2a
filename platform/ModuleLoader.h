#pragma once

#include "platform/ModuleInterfaces.h"

// Opens libbuffetpos_NAME.so once, from the executable's folder or an added one, gives it the
// host's table and returns the module's; nullptr (and a log line, once) when it cannot.
const void *LoadModule(const char *name, const ModuleHost &host);
