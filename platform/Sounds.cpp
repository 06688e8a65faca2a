/*
 * Maps each stored sound to its resource path and plays it through the sound module, which is
 * loaded on first use. The test hook is told of every request before the output switch is checked,
 * so it sees each sound even when output is off.
 */
#include "platform/Sounds.h"

#include "platform/Modules.h"

namespace {

std::function<void(StoredSound)> playedHook;
bool soundOutputEnabled = true;

} // namespace

QString StoredSoundPath(StoredSound sound)
{
    switch (sound) {
    case StoredSound::CleanerCall:
        return QStringLiteral(":/mainwindow/sounds/cleaner.wav");
    case StoredSound::WaiterCall:
        return QStringLiteral(":/mainwindow/sounds/waiter.wav");
    case StoredSound::SupervisorCall:
        return QStringLiteral(":/mainwindow/sounds/supervisor.wav");
    case StoredSound::TimeoutAlarm:
        return QStringLiteral(":/mainwindow/sounds/timeout-alarm.wav");
    }
    // Reached only for a value outside the four enumerators, which yields an empty path.
    return {};
}

void PlayStoredSound(StoredSound sound)
{
    if (playedHook)
        playedHook(sound);
    if (!soundOutputEnabled)
        return;
    // Qt Multimedia is opened with the first sound.
    if (const SoundModule *module = LoadSoundModule())
        module->playSoundFile(StoredSoundPath(sound));
}

void SetSoundPlayedHook(std::function<void(StoredSound)> hook)
{
    playedHook = std::move(hook);
}

void SetSoundOutputEnabled(bool enabled)
{
    soundOutputEnabled = enabled;
}
