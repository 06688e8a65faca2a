#include "platform/modules/ModuleHost.h"

#include <QCoreApplication>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace {

void PlaySoundFile(const QString &resourcePath)
{
    // One effect per sound, kept for the life of the program so that playing it again does
    // not load the file again.
    static QHash<QString, QSoundEffect *> effects;
    QSoundEffect *&effect = effects[resourcePath];
    if (!effect) {
        effect = new QSoundEffect(qApp);
        effect->setSource(QUrl(QStringLiteral("qrc") + resourcePath));
        effect->setLoopCount(1);
    }
    effect->play();
}

} // namespace

BUFFETPOS_MODULE_ENTRY buffetpos_module(const ModuleHost *host)
{
    KeepModuleHost(host);
    static const SoundModule module{moduleInterfaceVersion, &PlaySoundFile};
    return &module;
}
