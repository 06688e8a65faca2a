#pragma once

#include "platform/ModuleInterfaces.h"

#include <QString>

// The parts of the platform that need large libraries only one feature uses live in modules,
// shared libraries beside the executable that are opened on first use: HTTP and mail
// (libcurl), printing (Qt PrintSupport, CUPS) and sound (Qt Multimedia). So the start loads
// none of them. A module that cannot be opened is reported once through the log; its
// routines then fail as they do without a network, printer or sound device.

const NetModule *LoadNetModule();
const PrintModule *LoadPrintModule();
const SoundModule *LoadSoundModule();

// Where the modules are looked for besides the executable's folder (test and benchmark
// programs, which live elsewhere in the build folder).
void AddModuleFolder(const QString &folder);

// Whether a module has been opened in this process (for tests of the start).
bool ModuleLoaded(const char *name);
