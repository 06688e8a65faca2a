#pragma once

// Registers the pictures, sounds and style sheets compiled into the platform library; the
// program and the tests call it once at start. (Resources in a static library are not
// registered by themselves.)
void InitialiseResources();
