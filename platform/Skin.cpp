#include "platform/Skin.h"

#include "platform/PrivateFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {
const QString skinResource = QStringLiteral(":/mainwindow/skin.qss");
}

QString SkinFilePath()
{
    // Asked afresh each time: the current folder may change while the program runs.
    return QDir::current().filePath(QStringLiteral("皮肤.she"));
}

void AttachSkin()
{
    // Written beside its name and renamed over it: a link planted at the name is replaced.
    QFile source(skinResource);
    if (source.open(QIODevice::ReadOnly))
        WritePrivateFile(SkinFilePath(), source.readAll());

    QFile skinFile(SkinFilePath());
    if (!skinFile.open(QIODevice::ReadOnly))
        return;
    qApp->setStyleSheet(QString::fromUtf8(skinFile.readAll()));
}
