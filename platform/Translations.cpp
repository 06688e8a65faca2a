#include "platform/Translations.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallChineseTranslations()
{
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *loaded = new QTranslator(QCoreApplication::instance());
    // "qt_zh_CN" names the catalogues of every Qt module; each is loaded with it.
    if (!loaded->load(QStringLiteral("qt_zh_CN"), folder)) {
        qCWarning(lcPlatform) << "Qt's Chinese translation is missing in" << folder;
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    return true;
}
