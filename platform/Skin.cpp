#include "platform/Skin.h"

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
    QFile source(skinResource);
    if (source.open(QIODevice::ReadOnly)) {
        const QByteArray skin = source.readAll();
        QFile target(SkinFilePath());
        if (target.open(QIODevice::WriteOnly | QIODevice::Truncate))
            target.write(skin);
    }

    QFile skinFile(SkinFilePath());
    if (!skinFile.open(QIODevice::ReadOnly))
        return;
    qApp->setStyleSheet(QString::fromUtf8(skinFile.readAll()));
}
