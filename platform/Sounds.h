#pragma once

#include <QString>
#include <functional>

// The announcements and the alarm kept in the resources as WAV files.
enum class StoredSound {
    CleanerCall, // PCM 16-bit mono 16 kHz, about 1.9 s
    WaiterCall, // PCM 16-bit mono 16 kHz, about 1.9 s
    SupervisorCall, // PCM 16-bit mono 16 kHz, about 1.7 s
    TimeoutAlarm, // PCM 16-bit stereo 44.1 kHz, about 1.0 s
};

// Resource path of the sound (":/mainwindow/sounds/...").
QString StoredSoundPath(StoredSound sound);

// Plays the sound once, not looped, and returns at once; a machine without sound output
// stays silent. A sound that is still playing starts again from its beginning.
void PlayStoredSound(StoredSound sound);

// Tests watch which sounds were asked for (the sound itself still plays).
void SetSoundPlayedHook(std::function<void(StoredSound)> hook);

// Tests switch the audio output off: Qt's sample cache can hang at exit on a machine without
// a sound device. The played hook still sees every sound.
void SetSoundOutputEnabled(bool enabled);
