#pragma once

// Starts the sign-in window and runs the message loop; returns the exit code (0).
int ProgramEntry();
