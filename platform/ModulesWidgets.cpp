#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ModuleLoader.h"
#include "platform/Modules.h"

// The modules whose code shows windows get the program's dialog seam as well.

namespace {
const ModuleHost &WidgetHost()
{
    static const ModuleHost host{moduleInterfaceVersion, &CurrentDateTime, &RunModal};
    return host;
}
} // namespace

const PrintModule *LoadPrintModule()
{
    return static_cast<const PrintModule *>(LoadModule("print", WidgetHost()));
}

const SoundModule *LoadSoundModule()
{
    return static_cast<const SoundModule *>(LoadModule("sound", WidgetHost()));
}
