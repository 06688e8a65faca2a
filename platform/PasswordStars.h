#pragma once

// Password boxes of the whole program show "*" for each character typed (the widget style's own
// character is a dot). Call once, after the application object exists.
void UsePasswordStars();
