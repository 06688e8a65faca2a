/*
 * Tests making a CUPS queue the system's default printer, both from the settings window's printer
 * list and through MakeDefaultPrinter directly.
 */
#include "CupsQueue.h"
#include "SettingsWindowFixture.h"

#include "platform/Printers.h"

#include <QPrinterInfo>

namespace {

class SettingsPrinter : public SettingsWindowTest
{
protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        // A queue with no name means no CUPS scheduler was reached, so the test is skipped rather
        // than failed.
        if (queue.Name().isEmpty())
            GTEST_SKIP() << "no CUPS scheduler: " << queue.Problem().toStdString();
    }

    CupsQueue queue;
};

TEST_F(SettingsPrinter, the_chosen_printer_becomes_the_system_default)
{
    ASSERT_NE(OpenFromMenu(), nullptr);
    const auto found = Printers()->findItems(queue.Name(), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(Printers()->selectedItems().isEmpty());
    Printers()->setCurrentItem(found.first());
    // With a printer chosen, the save gives only the success message and no printer failure.
    Save();

    EXPECT_EQ(dialogs.MessageTexts(), QStringList({QStringLiteral("设置成功")}));
    EXPECT_EQ(DefaultPrinterName(), queue.Name());
    // Tickets look the default up when they print.
    EXPECT_EQ(QPrinterInfo::defaultPrinterName(), queue.Name());
}

TEST_F(SettingsPrinter, an_unknown_or_empty_printer_is_no_success)
{
    const QString before = DefaultPrinterName();
    // An unknown or empty name returns false and leaves the previous default in place.
    EXPECT_FALSE(MakeDefaultPrinter(queue.Name() + QStringLiteral("_gone")));
    EXPECT_FALSE(MakeDefaultPrinter(QString()));
    EXPECT_EQ(DefaultPrinterName(), before);
    EXPECT_TRUE(MakeDefaultPrinter(queue.Name()));
    EXPECT_EQ(DefaultPrinterName(), queue.Name());
}

} // namespace
