#include "platform/ProgramExit.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::function<void()> &EndHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void EndProgram()
{
    if (EndHook()) {
        EndHook()();
        return;
    }
    // At once, as the user expects after the end is decided: no event loop, no destructors.
    std::fflush(nullptr);
    std::_Exit(0);
}

void SetProgramEndHook(std::function<void()> hook)
{
    EndHook() = std::move(hook);
}
