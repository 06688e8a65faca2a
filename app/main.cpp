#include "app/FirstStart.h"
#include "app/ProgramEntry.h"
#include "data/Configuration.h"
#include "frontofhouse/LoginWindow.h"
#include "platform/BackgroundWork.h"
#include "platform/MessageBox.h"
#include "platform/PasswordStars.h"
#include "platform/Resources.h"
#include "platform/SingleInstanceWindows.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QImageReader>
#include <cstdio>

namespace {

// The folder given with --run-folder, else the executable's folder.
QString RunFolderFromArguments(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--run-folder"));
    if (at >= 0 && at + 1 < arguments.size())
        return QDir(arguments.at(at + 1)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

// For tests that start the real program: every message box is answered OK at once and its
// text goes to standard error, so that no box waits for a person.
void InstallAutoAnswerWhenAsked()
{
    if (qEnvironmentVariable("BUFFET_AUTO_ANSWER") != QLatin1String("1"))
        return;
    DialogResponder responder;
    responder.message = [](const QString &text, int, const QString &) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        std::fflush(stderr);
        return MessageAnswer::Ok;
    };
    SetDialogResponder(responder);
}

// The font list (fontconfig's configuration and Qt's font database) and the picture format
// plugins are loaded once per process by whichever thread first needs them, which otherwise is
// the UI thread building the sign-in window. Asked for here on two workers, they load
// meanwhile: the plugins first needed for the window's picture, the fonts for its text.
void LoadFontsAndPictureFormatsAside(QObject *asker)
{
    BackgroundWork::Run(
        asker, [](std::stop_token) { static_cast<void>(QImageReader::supportedImageFormats()); },
        [] {});
    BackgroundWork::Run(
        asker, [](std::stop_token) { static_cast<void>(QFontDatabase::families()); }, [] {});
}

} // namespace

int main(int argc, char **argv)
{
    UseChineseLocale();
    QApplication app(argc, argv);
    LoadFontsAndPictureFormatsAside(&app);
    InitialiseResources();
    InstallChineseTranslations();
    UsePasswordStars();
    InstallAutoAnswerWhenAsked();

    runFolder = RunFolderFromArguments(QApplication::arguments());
    QDir().mkpath(runFolder);

    // First of all: two starts at once must not both write the run folder's files.
    EnsureSingleInstance(LoginWindow::InstanceEventName(), true);

    const int exitCode = PrepareRunFolder() ? ProgramEntry() : 0;
    // No thread may still run while the application and the statics are destroyed.
    BackgroundWork::StopAll(exitCode);
    return exitCode;
}
