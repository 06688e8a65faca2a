#pragma once

#include "office/SettingsSave.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class SettingsWindow;
}

// "设置窗口": edits the 设置 row, chooses the default (ticket) printer and empties the
// business tables. Saving or closing refreshes the floor and reloads currentSettings.
class SettingsWindow : public QDialog
{
    Q_OBJECT

public:
    // refreshFloor redraws the table floor (the main window's); it may be empty.
    SettingsWindow(QWidget *owner, std::function<void()> refreshFloor);
    ~SettingsWindow() override;

    void SettingsWindowCreated();
    void FillPrinterList();
    void MirrorAutoPrint();
    void MirrorTrayPrompt();
    void MirrorStockAlarmPrompt();
    void MirrorStockAttachment();
    void MirrorBillAttachment();
    void MirrorMailEnabled();
    void SaveSettings();
    void SaveMailSettings();
    void SettingsWindowDestroying();
    void InitialiseDatabase();

    void done(int result) override;

private:
    // The six check boxes write "真" or "假" into their hidden mirror boxes.
    void ConnectMirrors();
    // Floor refresh and settings reload, as after a save.
    void RefreshAndReload();
    // Runs SettingsWindowDestroying once, however the window ends.
    void Finish();

    std::unique_ptr<Ui::SettingsWindow> ui;
    std::function<void()> refreshFloor;
    SettingsPrices settingsWindowPrices;
    bool finished = false;
};

// The open settings window, or a new one; the caller shows it (not modal or modal).
SettingsWindow *LoadSettingsWindow(QWidget *owner, std::function<void()> refreshFloor);
