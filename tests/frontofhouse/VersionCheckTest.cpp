/*
 * Tests the sign-in window's version check. The number in the server's update/Version.txt is
 * compared with the local update/Version.ini, as long as the online probe reports a connection.
 * The label always shows the local version followed by " Beta". When the server's number is
 * higher, the label is hidden and a link naming the newer version is shown. Text that is not a
 * finite number, an unreachable server and being offline all leave the label showing with no link.
 * A second test checks that a result finished for a window already destroyed never reaches the
 * next window.
 */
#include "LoginWindowFixture.h"
#include "support/LocalHttpServer.h"

#include "platform/BackgroundWork.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Creates the parent folders and replaces any earlier content. A failed ASSERT returns only from
// this helper, not from the test.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST_F(LoginWindowTest, version_check_against_a_local_server)
{
    QTemporaryDir site;
    LocalHttpServer server(site.path());
    ASSERT_TRUE(server.IsRunning());
    // A stopped server provides an address that nobody answers, used for the unreachable case.
    LocalHttpServer stopped(site.path());
    stopped.Stop();

    struct Case
    {
        const char *what;
        QByteArray serverText; // empty: the unreachable server
        QString local;
        bool online;
        QString label;
        bool labelVisible;
        QString link; // empty: no link shown
    };
    const QVector<Case> cases = {
        {"newer on the server", "1.7", "1.6", true, "1.6 Beta", false, "有新版本 1.7.17.23"},
        {"same version", "1.7\r\n", "1.7", true, "1.7 Beta", true, {}},
        {"older on the server", "1.5", "1.7", true, "1.7 Beta", true, {}},
        {"offline", "1.7", "1.6", false, "1.6 Beta", true, {}},
        {"not a number", "abc", "1.6", true, "1.6 Beta", true, {}},
        {"not a finite number", "inf", "1.6", true, "1.6 Beta", true, {}},
        {"unreachable server", {}, "1.6", true, "1.6 Beta", true, {}},
        {"megabytes of digits", QByteArray(4 << 20, '9'), "1.6", true, "1.6 Beta", true, {}},
        {"no local version", "1.7", {}, true, " Beta", false, "有新版本 1.7.17.23"},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(site.filePath(QStringLiteral("update/Version.txt")), c.serverText);
        configuration.serverBaseUrl = c.serverText.isEmpty() ? stopped.BaseUrl() : server.BaseUrl();
        // Removed for each case so that the previous case's local version cannot carry over.
        QFile::remove(run.File(QStringLiteral("update/Version.ini")));
        if (!c.local.isEmpty())
            WriteIniValue(run.File(QStringLiteral("update/Version.ini")), QStringLiteral("版本号"),
                          QStringLiteral("版本号"), c.local);
        const bool online = c.online;
        SetOnlineProbe([online] { return online; });

        OpenLoginWindow();
        // The check runs in the background; the label and link are read only once it has finished.
        WaitForVersionCheck();

        const QLabel *label = Unit<QLabel>("版本信息标签");
        const QLabel *link = Unit<QLabel>("超级链接框1");
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(label->isVisible(), c.labelVisible);
        EXPECT_EQ(link->isVisible(), !c.link.isEmpty());
        if (!c.link.isEmpty()) {
            EXPECT_EQ(link->text(), c.link);
        }
        // Closed so that the next case opens a fresh window and starts its own check.
        CloseWindows();
    }
}

TEST_F(LoginWindowTest, version_result_after_the_window_is_gone_is_dropped)
{
    // The first window's check finds a newer version and ends while no event is handled, so
    // its result waits to be delivered; the window goes first. The next window, with no
    // server, must show only its own result.
    QTemporaryDir site;
    LocalHttpServer server(site.path());
    ASSERT_TRUE(server.IsRunning());
    WriteFile(site.filePath(QStringLiteral("update/Version.txt")), "9.9");
    WriteIniValue(run.File(QStringLiteral("update/Version.ini")), QStringLiteral("版本号"),
                  QStringLiteral("版本号"), QStringLiteral("1.6"));
    configuration.serverBaseUrl = server.BaseUrl();
    SetOnlineProbe([] { return true; });

    // Built directly and not through OpenLoginWindow. Events are never processed while the loop
    // below sleeps, so the finished result stays queued and undelivered.
    window = new LoginWindow(MainWindowAfterSignIn());
    const QPointer<LoginWindow> first = window;
    QElapsedTimer waited;
    waited.start();
    // Waits at most 20 seconds for the background check to finish.
    while (BackgroundWork::IsBusy() && waited.elapsed() < 20000)
        QThread::msleep(5);
    ASSERT_FALSE(BackgroundWork::IsBusy());
    CloseWindows();
    // The first window is destroyed while its result is still waiting to be delivered.
    ASSERT_TRUE(first.isNull());

    // With no server address, the second window's check cannot find the 9.9.
    configuration.serverBaseUrl.clear();
    OpenLoginWindow();
    WaitForVersionCheck();
    // Delivers anything still queued, which includes the first window's stale result.
    QCoreApplication::processEvents();
    // Only the second window's result is counted, and its label and hidden link show that the
    // newer version found by the first check was dropped.
    EXPECT_EQ(versionChecked->size(), 1);
    EXPECT_EQ(Unit<QLabel>("版本信息标签")->text(), QStringLiteral("1.6 Beta"));
    EXPECT_FALSE(Unit<QLabel>("超级链接框1")->isVisible());
    CloseWindows();
    // Clears the probe so later tests do not inherit it.
    SetOnlineProbe({});
}
