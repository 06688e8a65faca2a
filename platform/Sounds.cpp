#include "platform/Sounds.h"

#include <QApplication>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace {

std::function<void(StoredSound)> playedHook;
bool soundOutputEnabled = true;

QSoundEffect *EffectFor(StoredSound sound)
{
    // One effect per sound, kept for the life of the program so that playing it again does
    // not load the file again.
    static QHash<int, QSoundEffect *> effects;
    QSoundEffect *&effect = effects[int(sound)];
    if (!effect) {
        effect = new QSoundEffect(qApp);
        effect->setSource(QUrl(QStringLiteral("qrc") + StoredSoundPath(sound)));
        effect->setLoopCount(1);
    }
    return effect;
}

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
    return {};
}

void PlayStoredSound(StoredSound sound)
{
    if (playedHook)
        playedHook(sound);
    if (soundOutputEnabled)
        EffectFor(sound)->play();
}

void SetSoundPlayedHook(std::function<void(StoredSound)> hook)
{
    playedHook = std::move(hook);
}

void SetSoundOutputEnabled(bool enabled)
{
    soundOutputEnabled = enabled;
}
