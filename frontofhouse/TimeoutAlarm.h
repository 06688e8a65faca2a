#pragma once

// Two beeps, then the stored alarm sound once; returns at once.
void SoundTimeoutAlarm();
