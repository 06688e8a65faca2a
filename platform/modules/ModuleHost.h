#pragma once

#include "platform/ModuleInterfaces.h"

// Keeps the program's table for the module's calls of CurrentDateTime and RunModal.
void KeepModuleHost(const ModuleHost *programHost);

#define BUFFETPOS_MODULE_ENTRY extern "C" __attribute__((visibility("default"))) const void *
