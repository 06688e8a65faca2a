/*
 * Fixture for settings window tests, built on the table floor fixture. It opens the main window
 * and then the settings window from its menu item, finding that window again through
 * FindOpenWindow on each call. TearDown destroys any window left open and flushes deferred
 * deletions before the floor is torn down.
 */
#pragma once

#include "frontofhouse/TableFloorFixture.h"

#include "backoffice/ColourPicker.h"
#include "backoffice/SettingsWindow.h"
#include "data/SharedDatabase.h"
#include "platform/Windows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

// The main window on a new database with the settings window open from its menu item.
class SettingsWindowTest : public TableFloor
{
protected:
    void SetUp() override
    {
        TableFloor::SetUp();
        OpenMainWindow();
        // Messages from opening the main window are dropped, so each test sees only its own.
        dialogs.ClearMessages();
    }

    void TearDown() override
    {
        if (SettingsWindow *open = Open())
            DestroyWindow(open);
        // Delivers deferred deletions so the window is gone before the base fixture tears down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TableFloor::TearDown();
    }

    SettingsWindow *OpenFromMenu()
    {
        window->FormForTests()->设置管理菜单项->trigger();
        return Open();
    }

    static SettingsWindow *Open() { return FindOpenWindow<SettingsWindow>(); }

    template<class W> W *Find(const char *name) const
    {
        W *found = Open()->findChild<W *>(QString::fromUtf8(name));
        // A missing child is reported by its name and returned as null.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit *Edit(const char *name) const { return Find<QLineEdit>(name); }
    QCheckBox *Check(const char *name) const { return Find<QCheckBox>(name); }
    QPushButton *Button(const char *name) const { return Find<QPushButton>(name); }
    QListWidget *Printers() const { return Find<QListWidget>("打印机列表框"); }
    ColourPicker *Picker() const { return Find<ColourPicker>("颜色选择器1"); }

    // Saves with 保存按钮 and lets the window go.
    void Save()
    {
        Button("保存按钮")->click();
        // A window the save closes is deleted here, so Open() returns null afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString Setting(const QString &column)
    {
        // Reads one column of the 设置 table.
        return Value(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM 设置"));
    }
};
