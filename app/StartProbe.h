#pragma once

class LoginWindow;

// For the start-up benchmark, which times and weighs the real process from outside. With
// BUFFET_START_PROBE set, the program writes "shown sign-in" on standard output once the
// sign-in window has been exposed and painted. With the value "sign-in" it then signs in with
// what the window's boxes hold (a remembered account) and writes "shown main" once the main
// window has been painted with its floor. Without the variable nothing changes.
void InstallStartProbeWhenAsked(LoginWindow *loginWindow);
