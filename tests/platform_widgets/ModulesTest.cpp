#include "platform/Modules.h"

#include <gtest/gtest.h>

// Every module opens from the build folder and answers with the table of this program's
// version (the HTTP, mail and printing tests then run their real code through them).
TEST(Modules, each_module_opens_with_its_table)
{
    const NetModule *net = LoadNetModule();
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->version, moduleInterfaceVersion);
    EXPECT_NE(net->httpGet, nullptr);
    const PrintModule *print = LoadPrintModule();
    ASSERT_NE(print, nullptr);
    EXPECT_NE(print->printTextJob, nullptr);
    const SoundModule *sound = LoadSoundModule();
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(sound->playSoundFile, nullptr);
    EXPECT_TRUE(ModuleLoaded("net"));
    EXPECT_TRUE(ModuleLoaded("print"));
    EXPECT_TRUE(ModuleLoaded("sound"));
    EXPECT_FALSE(ModuleLoaded("none"));
}
