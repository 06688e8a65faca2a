#include <QCoreApplication>
#include <gtest/gtest.h>

// The data layer's test program: one QCoreApplication for all its tests, and nothing of the
// platform, the rules or the windows.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
