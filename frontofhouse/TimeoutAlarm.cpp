/*
 * Sounds the timeout alarm: two system beeps, then the stored sound.
 */
#include "frontofhouse/TimeoutAlarm.h"

#include "platform/Sounds.h"

#include <QApplication>

void SoundTimeoutAlarm()
{
    QApplication::beep();
    QApplication::beep();
    PlayStoredSound(StoredSound::TimeoutAlarm);
}
