#pragma once

#include "support/ScriptedDialogs.h"
#include "support/TempRunFolder.h"

#include "data/Configuration.h"
#include "data/SignedInUser.h"
#include "frontofhouse/AdBanner.h"
#include "frontofhouse/MainWindow.h"
#include "platform/Http.h"
#include "platform/ProgramExit.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// A run folder (also the current folder) with a new database, a signed-in account with every
// right, scripted dialogs, the program's end recorded instead of done, and the computer
// offline unless a test says otherwise.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousFolder = QDir::currentPath();
        QDir::setCurrent(run.Path());
        SetProgramEndHook([this] { ++programEnds; });
        SetOnlineProbe([] { return false; });
        run.CreateDatabase();
        currentUser.userName = QStringLiteral("张三");
        currentUser.userType = QStringLiteral("超级管理员");
        currentUser.permissions = QVector<QString>(permissionItemCount, QStringLiteral("1"));
    }

    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        currentUser = SignedInUser{};
        SetProgramEndHook({});
        SetOnlineProbe({});
        // The window skins the whole application; later tests start unskinned.
        qApp->setStyleSheet(QString());
        QDir::setCurrent(previousFolder);
    }

    MainWindow *OpenMainWindow()
    {
        window = std::make_unique<MainWindow>();
        window->show();
        return window.get();
    }

    // Waits until the banner's worker is done and its page (if any) is in the view.
    void WaitForBanner()
    {
        const auto *banner = window->findChild<AdBanner *>();
        ASSERT_NE(banner, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([banner] { return !banner->IsLoading(); }, 15000));
        QCoreApplication::sendPostedEvents();
    }

    // The text of a status-bar part, numbered from 0 (its last label; a picture comes first).
    QString StatusText(int part) const
    {
        const auto *cell = window->findChild<QWidget *>(QStringLiteral("状态条1部分%1").arg(part));
        return cell ? cell->findChildren<QLabel *>().constLast()->text() : QString();
    }

    QSystemTrayIcon *TrayIcon() const
    {
        return window->findChild<QSystemTrayIcon *>(QStringLiteral("托盘图标1"));
    }

    QTimer *Timer(const char *name) const
    {
        return window->findChild<QTimer *>(QString::fromUtf8(name));
    }

    QString BannerText() const { return window->FormForTests()->广告_超文本浏览框->toPlainText(); }

    TempRunFolder run;
    ScriptedDialogs dialogs;
    int programEnds = 0;
    std::unique_ptr<MainWindow> window;
    QString previousFolder;
};
