#include "platform/BackgroundWork.h"
#include "platform/Modules.h"
#include "platform/Translations.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The test programs of the widget-free targets (platformcore, sales, office): one
// QCoreApplication for all tests of a program, with the program's locale and modules.
int main(int argc, char **argv)
{
    // The helper programs that some tests start show their windows on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's locale, as main sets it.
    UseChineseLocale();
    QCoreApplication app(argc, argv);
    // The modules (HTTP and mail) are in the build folder, not beside the test program.
    AddModuleFolder(QStringLiteral(BUFFET_MODULE_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    BackgroundWork::StopAll(result);
    return result;
}
