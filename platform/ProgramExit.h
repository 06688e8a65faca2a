#pragma once

#include <functional>

// Ends the program at once with exit code 0. Tests install a hook that records the end
// instead; the caller then simply returns.
void EndProgram();
void SetProgramEndHook(std::function<void()> hook);
