#pragma once

#include "support/ScriptedDialogs.h"
#include "support/TempRunFolder.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/PasswordHash.h"
#include "frontofhouse/LoginWindow.h"
#include "frontofhouse/MainWindow.h"
#include "platform/Http.h"
#include "platform/ProgramExit.h"
#include "platform/SingleInstance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// What the program gives its sign-in window: a sign-in opens a new main window, and leaving
// the sign-in ends the program unless one is open.
inline SignInFollowUp MainWindowAfterSignIn()
{
    return {[] { (new MainWindow)->show(); }, [] { return MainWindow::Instance() != nullptr; }};
}

// A run folder with a new database, scripted dialogs, the program's end recorded instead of
// done, and the computer offline unless a test says otherwise.
class LoginWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The guard, once taken, stays with this process: keep it out of /tmp, where a running
        // program would hold it, and out of the run folder, which goes after each test.
        static QTemporaryDir guardFolder;
        SetSingleInstanceFolder(guardFolder.path());
        SetProgramEndHook([this] { ++programEnds; });
        SetOnlineProbe([] { return false; });
        run.CreateDatabase();
    }

    void TearDown() override
    {
        CloseWindows();
        SetProgramEndHook({});
        SetOnlineProbe({});
    }

    void CloseWindows()
    {
        versionChecked.reset();
        delete MainWindow::Instance();
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Signs in on a new sign-in window, then closes both windows.
    void SignInOnce(const QString &account, const QString &password, bool remember)
    {
        OpenLoginWindow();
        TypeLogin(account, password, remember);
        ClickSignIn();
        ASSERT_NE(MainWindow::Instance(), nullptr) << account.toStdString();
        CloseWindows();
    }

    LoginWindow *OpenLoginWindow()
    {
        window = new LoginWindow(MainWindowAfterSignIn());
        // Made before the event loop runs, so the version check's result cannot pass unseen.
        versionChecked = std::make_unique<QSignalSpy>(window.data(), &LoginWindow::VersionChecked);
        // Signing in waits for the start-up check of the file, and the tests sign in at once.
        // Waited for before the window shows, so that no focus change reaches its boxes.
        const QPointer<LoginWindow> opened = window;
        static_cast<void>(QTest::qWaitFor(
            [&] { return !opened || opened->DatabaseCheckDone() || programEnds > 0; }, 15000));
        if (opened)
            opened->show();
        return window;
    }

    // Waits until the window's version check has written its result.
    void WaitForVersionCheck()
    {
        ASSERT_TRUE(versionChecked);
        if (versionChecked->isEmpty()) {
            ASSERT_TRUE(versionChecked->wait(15000));
        }
    }

    template<class T> T *Unit(const char *name) const
    {
        return window->findChild<T *>(QString::fromUtf8(name));
    }
    QComboBox *AccountBox() const { return Unit<QComboBox>("组合框_帐户"); }
    QLineEdit *PasswordBox() const { return Unit<QLineEdit>("口令编辑框"); }
    QCheckBox *RememberBox() const { return Unit<QCheckBox>("选择框1"); }

    void TypeLogin(const QString &account, const QString &password, bool remember = false)
    {
        AccountBox()->setEditText(account);
        PasswordBox()->setText(password);
        RememberBox()->setChecked(remember);
    }

    void ClickSignIn() { QTest::mouseClick(Unit<QPushButton>("登录按钮"), Qt::LeftButton); }

    void AddAccount(const QString &name, const QString &storedPassword, const QString &flags,
                    const QString &type = QStringLiteral("操作员"))
    {
        DatabaseConnection connection;
        ASSERT_TRUE(connection.Connect(DatabaseFilePath(), configuration.databasePassword));
        ASSERT_TRUE(connection.Execute(
            QStringLiteral("INSERT INTO 登陆表 (用户姓名, 用户密码, 操作权限, 类型, 备注) "
                           "VALUES (?, ?, ?, ?, '')"),
            {name, storedPassword, flags, type}))
            << connection.LastError().toStdString();
    }

    QByteArray ConfigurationIniBytes() const
    {
        QFile file(run.File(QStringLiteral("Configuration.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempRunFolder run;
    ScriptedDialogs dialogs;
    int programEnds = 0;
    QPointer<LoginWindow> window;
    std::unique_ptr<QSignalSpy> versionChecked;
};
