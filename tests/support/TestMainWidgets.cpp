#include "platform/BackgroundWork.h"
#include "platform/Modules.h"
#include "platform/PasswordStars.h"
#include "platform/Resources.h"
#include "platform/Sounds.h"
#include "platform/Translations.h"

#include <QApplication>
#include <gtest/gtest.h>

// The test programs of the windows: one QApplication for all tests of a program, on the
// offscreen platform.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's locale, as main sets it.
    UseChineseLocale();
    QApplication app(argc, argv);
    InitialiseResources();
    // The modules (HTTP and mail, printing, sound) are in the build folder, not beside the
    // test program.
    AddModuleFolder(QStringLiteral(BUFFET_MODULE_DIR));
    UsePasswordStars();
    SetSoundOutputEnabled(false);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    BackgroundWork::StopAll(result);
    return result;
}
