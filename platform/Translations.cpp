#include "platform/Translations.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void UseChineseLocale()
{
    // Qt takes the system locale from these variables the first time it is asked for, and
    // keeps it; they are set only for that moment.
    static const char *const variables[]
        = {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MONETARY", "LC_MESSAGES", "LANG", "LANGUAGE"};
    struct Saved
    {
        const char *name;
        bool set;
        QByteArray value;
    };
    QList<Saved> saved;
    for (const char *name : variables) {
        saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qunsetenv(name);
    }
    qputenv("LC_ALL", "zh_CN.UTF-8");
    const QLocale system = QLocale::system();
    for (const Saved &variable : saved) {
        if (variable.set)
            qputenv(variable.name, variable.value);
        else
            qunsetenv(variable.name);
    }
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    if (system.language() != QLocale::Chinese)
        qCWarning(lcPlatform) << "the Chinese locale was not taken; the system's is"
                              << system.name();
}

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
