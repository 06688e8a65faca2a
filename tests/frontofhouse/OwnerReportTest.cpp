/*
 * Tests the daily report mail that the main window sends to the address in the settings, both from
 * its timer and from the close path. The fixture inserts one bill and one product, opens the
 * window with the report timer stopped, points the mail settings at a local SMTP server and pins
 * the clock to the send time. Each test then ticks the timer or asks to close, and reads what the
 * server stored, which logins it saw and which messages the dialog stub recorded. The send runs as
 * background work, so tests wait until the window's future watcher is gone before checking.
 * TearDown drops the server first so that a send left running fails and ends while the pinned
 * clock is still in place.
 */
#include "MainWindowFixture.h"
#include "support/LocalSmtpServer.h"

#include "backoffice/StockAlarmWindow.h"
#include "data/Database.h"
#include "data/DateTimeText.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Sounds.h"
#include "platform/Windows.h"
#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QFile>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

namespace {

// A mail body is the moment's text followed by this greeting. With both attachment settings on,
// the body ends in 真真 after it; with both off, it ends right here.
const QString greeting
    = QStringLiteral("：您好这是最新的消息请查收，非常感谢使用【Kestrune自助餐管理软件】");

// Returns an empty array when the file can't be opened, so a missing report compares unequal to a
// non-empty attachment instead of failing here.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pixels dark enough to be text on the light face of a dialog.
int DarkPixels(const QPixmap &picture)
{
    // Each pixel whose gray is below 100 on Qt's 0–255 scale counts as dark. For example, a
    // 300×100 grab with 1% dark pixels gives 300, which clears the threshold of 100 the tests use.
    const QImage image = picture.toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    }
    return dark;
}

void KeepScreenshot(const QPixmap &picture, const QString &name)
{
    // A picture is kept only when this variable names a folder; unset or empty skips the save, and
    // a save that fails is a test failure.
    const QString folder = qEnvironmentVariable("BUFFET_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + name));
    }
}

// The main window with mail enabled towards a local server (STARTTLS unless a test starts
// another), the owner-report timer stopped so that the test ticks it, and the clock standing
// at the send time 21:30:05 on 2024-03-05, online.
class OwnerReport : public MainWindowTest
{
protected:
    // The clock and online probe are installed, and the rows inserted, before OpenMainWindow, so
    // that whatever the window reads while opening sees them. The mail settings are written
    // afterwards and are read at each tick.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        SetClockForTests([this] { return now; });
        SetOnlineProbe([] { return true; });
        ASSERT_TRUE(db.Connect(DatabaseFilePath(), TempRunFolder::TestDatabasePassword()));
        ASSERT_TRUE(db.Execute(QStringLiteral(
            "INSERT INTO 账单 (桌号, 人次, 成人, 儿童, 价格, 押金, 流水编号, 时间) "
            "VALUES ('3', '4', '3', '1', '128', '0', '202403-0001', '2024-03-05 12:00:00')")));
        ASSERT_TRUE(db.Execute(QStringLiteral(
            "INSERT INTO 商品 (商品名称, 商品价格, 数量, 单位) VALUES ('可乐', '3', '2', '瓶')")));
        OpenMainWindow();
        // With the timer stopped, its own interval can never start a send; only the test's
        // explicit OwnerReportTimerTick calls can.
        Timer("老板发邮件时钟")->stop();
        currentSettings.mailEnabled = QStringLiteral("真");
        // The send time is matched against the clock's text; this zero-padded form matches the
        // pinned 21:30:05, while the unpadded case in
        // only_the_exact_clock_text_with_mail_enabled_sends never matches.
        currentSettings.mailSendTime = QStringLiteral("21时30分05秒");
        currentSettings.mailProviderName = QStringLiteral("testmail");
        currentSettings.mailServerPort = QStringLiteral("25");
        currentSettings.mailAccount = LocalSmtpServer::login;
        currentSettings.mailPassword = LocalSmtpServer::password;
        currentSettings.mailSubject = QStringLiteral("今日营业报表");
        currentSettings.ownerMailAddress = QStringLiteral("owner@example.com");
        currentSettings.mailAttachStockAlarm = QStringLiteral("真");
        currentSettings.mailAttachBills = QStringLiteral("真");
        currentSettings.stockAlarmQuantity = QStringLiteral("5");
        // Drops the messages raised while the window opened, so each test's expected list starts
        // empty.
        dialogs.ClearMessages();
    }

    void TearDown() override
    {
        // A send still under way fails once its server is gone; the clock it reads stays until
        // it has ended.
        server.reset();
        WaitForSend();
        // The low cola opened the stock-alarm window at the start; it must not outlive the test.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<StockAlarmWindow *>(top))
                DestroyWindow(top);
        }
        db.Close();
        SetClockForTests({});
        // Resets every setting to its default, so mail settings made here or in a test don't reach
        // the next test.
        currentSettings = Settings{};
        MainWindowTest::TearDown();
    }

    LocalSmtpServer &StartServer(LocalSmtpServer::Mode mode = LocalSmtpServer::Mode::StartTls,
                                 int holdSeconds = 0,
                                 LocalSmtpServer::Certificate certificate
                                 = LocalSmtpServer::Certificate::Trusted)
    {
        // Each call replaces the previous server, so looped cases start with empty Messages and
        // Logins. A server that failed to start is still installed and returned, and the failure
        // is recorded by the EXPECT.
        server = std::make_unique<LocalSmtpServer>(mode, holdSeconds, certificate);
        EXPECT_TRUE(server->IsRunning());
        server->Install();
        return *server;
    }

    // Whether a send is under way: its work's watcher, a child of the window, is deleted once
    // the window has shown the send's end.
    bool SendUnderWay() const
    {
        // Only direct children count, so watchers deeper in the widget tree are ignored.
        return !window->findChildren<QFutureWatcherBase *>(Qt::FindDirectChildrenOnly).isEmpty();
    }

    // The send runs off the UI thread: waits until it has ended and shown its message.
    void WaitForSend()
    {
        if (window) {
            // Skipped when the window is null; a send that never ends fails the test after 60 s
            // instead of hanging it.
            EXPECT_TRUE(QTest::qWaitFor([this] { return !SendUnderWay(); }, 60000));
        }
    }

    // Whether the floor clock shows a moment set now, within a few of its ticks.
    bool FloorClockTicks()
    {
        // Adding 61 seconds always changes the minute as well, so the expected text can't equal
        // what was already shown. The timer, restarted at 20 ms, then has 5 s to show it.
        now = now.addSecs(61);
        Timer("监视时钟")->start(20);
        return QTest::qWaitFor(
            [this] { return window->FormForTests()->当前时间标签->text() == DateTimeText(now); },
            5000);
    }

    // Matches the send time written in SetUp, so a tick at this moment sends.
    QDateTime now{QDate(2024, 3, 5), QTime(21, 30, 5)};
    DatabaseConnection db;
    std::unique_ptr<LocalSmtpServer> server;
};

TEST_F(OwnerReport, at_the_send_time_one_message_carries_both_reports)
{
    LocalSmtpServer &smtp = StartServer();

    // This second tick comes while the first send is still under way.
    window->OwnerReportTimerTick();
    // The second tick of the same second sends nothing more.
    window->OwnerReportTimerTick();
    WaitForSend();
    // This tick comes after the send has ended but at the same clock moment; it still starts
    // nothing, which leaves one mail and one done message.
    window->OwnerReportTimerTick();
    WaitForSend();

    ASSERT_EQ(dialogs.MessageTexts(), QStringList{"上报数据发送完毕"});
    EXPECT_EQ(dialogs.Messages()[0].style, 64);
    EXPECT_EQ(dialogs.Messages()[0].title, QString());
    const QVector<QJsonObject> messages = smtp.Messages();
    ASSERT_EQ(messages.size(), 1);
    const QJsonObject mail = messages[0];
    // The envelope sender is the login account, and the From header carries the same account in
    // angle brackets.
    EXPECT_EQ(mail["mail_from"].toString(), LocalSmtpServer::login);
    EXPECT_EQ(mail["rcpt_tos"].toArray(), QJsonArray{"owner@example.com"});
    EXPECT_EQ(mail["from"].toString(), "<" + LocalSmtpServer::login + ">");
    EXPECT_EQ(mail["to"].toString(), QStringLiteral("<owner@example.com>"));
    EXPECT_EQ(mail["subject"].toString(), QStringLiteral("今日营业报表"));
    // The raw header holds the subject Base64-encoded as UTF-8, and the server's parser decodes it
    // back to the plain setting.
    EXPECT_TRUE(mail["raw_subject"].toString().startsWith(QStringLiteral("=?UTF-8?B?")));
    // The Date header follows the pinned clock, not the real time.
    EXPECT_TRUE(mail["date"].toString().contains(QStringLiteral("5 Mar 2024 21:30:05")));
    // The Message-ID domain is the provider name plus ".com"; for example, "testmail" gives
    // "@testmail.com>".
    EXPECT_TRUE(mail["message_id"].toString().endsWith(QStringLiteral("@testmail.com>")));
    EXPECT_TRUE(mail["tls"].toBool());
    const QString moment = DateTimeText(now);
    EXPECT_EQ(mail["body"].toString(), moment + greeting + QStringLiteral("真真"));

    const QJsonArray attachments = mail["attachments"].toArray();
    ASSERT_EQ(attachments.size(), 2);
    // Read by the standards parser without a defect; the reports are GBK text, as written.
    EXPECT_EQ(mail["defects"].toArray(), QJsonArray());
    for (const QJsonValue &attachment : attachments) {
        EXPECT_EQ(attachment["type"].toString(), QStringLiteral("text/html"));
        EXPECT_EQ(attachment["charset"].toString(), QStringLiteral("gbk"));
    }
    // The stock-alarm report comes first and the bills second; each name is the moment's text
    // followed by a fixed report name.
    EXPECT_EQ(attachments[0]["name"].toString(), moment + QStringLiteral("库存报警附件.htm"));
    EXPECT_EQ(attachments[1]["name"].toString(), moment + QStringLiteral("账单附件.htm"));
    // The reports are written into the run folder before sending. Comparing the decoded
    // attachments with these files byte for byte shows that the GBK bytes go out unconverted.
    const QByteArray stockReport = FileBytes(run.File(QStringLiteral("temp.htm")));
    const QByteArray billReport = FileBytes(run.File(QStringLiteral("账单.htm")));
    EXPECT_TRUE(stockReport.contains(ToGbk(QStringLiteral("可乐"))));
    EXPECT_TRUE(billReport.contains("202403-0001"));
    EXPECT_EQ(QByteArray::fromBase64(attachments[0]["content"].toString().toLatin1()), stockReport);
    EXPECT_EQ(QByteArray::fromBase64(attachments[1]["content"].toString().toLatin1()), billReport);

    // Logged in twice (the connect, then the send), each time over TLS.
    const QVector<QJsonObject> logins = smtp.Logins();
    ASSERT_EQ(logins.size(), 2);
    for (const QJsonObject &login : logins) {
        EXPECT_TRUE(login["ok"].toBool());
        EXPECT_TRUE(login["tls"].toBool());
    }
}

TEST_F(OwnerReport, without_attachments_the_body_ends_after_the_bracket)
{
    LocalSmtpServer &smtp = StartServer();
    // Both "假" and an empty string count as off.
    currentSettings.mailAttachStockAlarm = QStringLiteral("假");
    currentSettings.mailAttachBills = QString();

    window->OwnerReportTimerTick();
    WaitForSend();

    ASSERT_EQ(smtp.Messages().size(), 1);
    EXPECT_EQ(smtp.Messages()[0]["body"].toString(), DateTimeText(now) + greeting);
    EXPECT_TRUE(smtp.Messages()[0]["attachments"].toArray().isEmpty());
    // The bill report file is not written at all when bills are not attached.
    EXPECT_FALSE(QFile::exists(run.File(QStringLiteral("账单.htm"))));
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{"上报数据发送完毕"});
}

TEST_F(OwnerReport, a_port_465_speaks_tls_from_the_start)
{
    LocalSmtpServer &smtp = StartServer(LocalSmtpServer::Mode::Implicit);
    // Only the port setting changes here; the server in Implicit mode expects TLS from the first
    // byte.
    currentSettings.mailServerPort = QStringLiteral("465");

    window->OwnerReportTimerTick();
    WaitForSend();

    EXPECT_EQ(dialogs.MessageTexts(), QStringList{"上报数据发送完毕"});
    EXPECT_EQ(smtp.Messages().size(), 1);
}

TEST_F(OwnerReport, a_refused_connection_is_told_on_the_timer_path_only)
{
    struct Case
    {
        const char *name;
        LocalSmtpServer::Mode mode;
        QString provider;
        QString port;
        QString password;
        LocalSmtpServer::Certificate certificate = LocalSmtpServer::Certificate::Trusted;
    };
    // Each case runs twice: through the close path, which shows no failure message and still ends
    // the program, and through the timer, which shows the failure message.
    const Case cases[] = {
        {"refused login", LocalSmtpServer::Mode::StartTls, "testmail", "25", "wrong"},
        {"no STARTTLS", LocalSmtpServer::Mode::Plain, "testmail", "25", LocalSmtpServer::password},
        {"port no number", LocalSmtpServer::Mode::StartTls, "testmail", "abc",
         LocalSmtpServer::password},
        {"provider no host name", LocalSmtpServer::Mode::StartTls, "testmail.com/x", "25",
         LocalSmtpServer::password},
        {"untrusted certificate", LocalSmtpServer::Mode::StartTls, "testmail", "25",
         LocalSmtpServer::password, LocalSmtpServer::Certificate::Untrusted},
        {"certificate of another host", LocalSmtpServer::Mode::StartTls, "testmail", "25",
         LocalSmtpServer::password, LocalSmtpServer::Certificate::OtherHost},
    };
    for (const Case &c : cases) {
        for (const bool atExit : {false, true}) {
            LocalSmtpServer &smtp = StartServer(c.mode, 0, c.certificate);
            currentSettings.mailProviderName = c.provider;
            currentSettings.mailServerPort = c.port;
            currentSettings.mailPassword = c.password;
            dialogs.ClearMessages();
            // programEnds counts how often the program's end was requested; it is reset every
            // round.
            programEnds = 0;
            if (atExit) {
                dialogs.QueueAnswer(MessageAnswer::Yes);
                dialogs.QueueAnswer(MessageAnswer::Yes);
                window->MainWindowCloseRequested();
                EXPECT_EQ(dialogs.Messages().size(), 2) << c.name;
                EXPECT_EQ(programEnds, 1) << c.name;
                // The close path ends the program and closes the shared database, so it is
                // reconnected before the next round.
                ASSERT_TRUE(ConnectSharedDatabase());
            } else {
                // Moving one day ahead keeps the same send time but makes it a new moment; a
                // repeat of the last moment would send nothing, as the first test shows.
                now = now.addDays(1);
                window->OwnerReportTimerTick();
                WaitForSend();
                EXPECT_EQ(dialogs.MessageTexts(), QStringList{"连接邮件服务器失败"}) << c.name;
                EXPECT_EQ(dialogs.Messages().value(0).style, 64) << c.name;
            }
            EXPECT_TRUE(smtp.Messages().isEmpty()) << c.name;
            // Without TLS the password never left: no login was even tried.
            for (const QJsonObject &login : smtp.Logins())
                EXPECT_TRUE(login["tls"].toBool()) << c.name;
            // Nor did it reach a server whose certificate fails the checks.
            if (c.mode == LocalSmtpServer::Mode::Plain
                || c.certificate != LocalSmtpServer::Certificate::Trusted) {
                EXPECT_TRUE(smtp.Logins().isEmpty()) << c.name;
            }
            // A refused login is seen at the connect, before anything is sent.
            if (c.password == QStringLiteral("wrong")) {
                ASSERT_EQ(smtp.Logins().size(), 1) << c.name;
                EXPECT_FALSE(smtp.Logins()[0]["ok"].toBool()) << c.name;
            }
        }
    }
}

TEST_F(OwnerReport, offline_the_timer_says_so_and_nothing_is_connected)
{
    LocalSmtpServer &smtp = StartServer();
    SetOnlineProbe([] { return false; });

    // No WaitForSend is needed here: the message is raised at once and no send is started.
    window->OwnerReportTimerTick();

    EXPECT_EQ(dialogs.MessageTexts(), QStringList{"连接互联网失败"});
    // This style differs from the 64 used by the timer's other messages.
    EXPECT_EQ(dialogs.Messages()[0].style, 0);
    EXPECT_TRUE(smtp.Logins().isEmpty());
}

TEST_F(OwnerReport, only_the_exact_clock_text_with_mail_enabled_sends)
{
    LocalSmtpServer &smtp = StartServer();
    struct Case
    {
        const char *name;
        QString enabled;
        QString sendTime;
        QTime time;
    };
    // For example, "8时5分9秒" against a clock at 08:05:09 does not match, because the clock text is
    // zero-padded.
    const Case cases[] = {
        {"unpadded send time", "真", "8时5分9秒", QTime(8, 5, 9)},
        {"other second", "真", "21时30分05秒", QTime(21, 30, 6)},
        {"mail disabled", "假", "21时30分05秒", QTime(21, 30, 5)},
        {"mail setting empty", "", "21时30分05秒", QTime(21, 30, 5)},
    };
    for (const Case &c : cases) {
        currentSettings.mailEnabled = c.enabled;
        currentSettings.mailSendTime = c.sendTime;
        // Each case moves to the next day, so that no case is skipped as a repeat of the previous
        // moment.
        now = QDateTime(now.date().addDays(1), c.time);
        window->OwnerReportTimerTick();
    }
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    EXPECT_TRUE(smtp.Logins().isEmpty());
}

TEST_F(OwnerReport, a_tick_while_the_last_message_is_open_sends_nothing)
{
    LocalSmtpServer &smtp = StartServer();
    int nestedTicks = 0;
    DialogResponder responder;
    // The responder runs while the done message is open and ticks the timer again from inside it,
    // still at the same moment.
    responder.message = [&](const QString &, int, const QString &) {
        ++nestedTicks;
        window->OwnerReportTimerTick();
        return MessageAnswer::Ok;
    };
    SetDialogResponder(responder);

    window->OwnerReportTimerTick();
    WaitForSend();

    SetDialogResponder({});
    // A single nested call shows that the nested tick raised no second message, and the server
    // still holds only one mail.
    EXPECT_EQ(nestedTicks, 1);
    EXPECT_EQ(smtp.Messages().size(), 1);
}

TEST_F(OwnerReport, closing_sends_after_two_yes_and_ends)
{
    LocalSmtpServer &smtp = StartServer();
    dialogs.QueueAnswer(MessageAnswer::Yes);
    dialogs.QueueAnswer(MessageAnswer::Yes);

    // From the test's view, close returns only after both questions, the send and the done
    // message, and after the program's end was requested.
    window->close();

    ASSERT_EQ(
        dialogs.MessageTexts(),
        (QStringList{"在退出程序前是否真的要退出？",
                     "是否给老板发送今日账单？点击是发送！点击否退出！", "上报数据发送完毕"}));
    EXPECT_EQ(dialogs.Messages()[1].style, 52);
    EXPECT_EQ(dialogs.Messages()[1].title, QStringLiteral("警告："));
    EXPECT_EQ(smtp.Messages().size(), 1);
    EXPECT_EQ(programEnds, 1);
    // The program's end closes the shared database connection.
    EXPECT_FALSE(sharedDatabase.数据库连接1.IsOpen());
}

TEST_F(OwnerReport, closing_without_a_send_or_with_mail_disabled_ends_at_once)
{
    LocalSmtpServer &smtp = StartServer();
    struct Case
    {
        const char *name;
        QString enabled;
        bool online;
        QVector<int> answers;
        QStringList asked;
    };
    const QString first = QStringLiteral("在退出程序前是否真的要退出？");
    const QString second = QStringLiteral("是否给老板发送今日账单？点击是发送！点击否退出！");
    // Offline with two Yes answers still asks both questions but shows no offline message and
    // sends nothing; with mail disabled, the send question is never asked.
    const Case cases[] = {
        {"no to the send", "真", true, {MessageAnswer::Yes, MessageAnswer::No}, {first, second}},
        {"offline", "真", false, {MessageAnswer::Yes, MessageAnswer::Yes}, {first, second}},
        {"mail disabled", "假", true, {MessageAnswer::Yes}, {first}},
    };
    for (const Case &c : cases) {
        currentSettings.mailEnabled = c.enabled;
        SetOnlineProbe([&c] { return c.online; });
        dialogs.ClearMessages();
        programEnds = 0;
        for (int answer : c.answers)
            dialogs.QueueAnswer(answer);

        window->MainWindowCloseRequested();

        EXPECT_EQ(dialogs.MessageTexts(), c.asked) << c.name;
        EXPECT_EQ(programEnds, 1) << c.name;
        // No answers left over shows that exactly the expected questions were asked.
        EXPECT_EQ(dialogs.LeftoverAnswers(), 0) << c.name;
        ASSERT_TRUE(ConnectSharedDatabase());
    }
    EXPECT_TRUE(smtp.Logins().isEmpty());
}

TEST_F(OwnerReport, a_subject_with_a_line_break_is_not_sent)
{
    LocalSmtpServer &smtp = StartServer();
    // A CR LF in the subject makes the send refuse with the generic failure message, and nothing
    // reaches the server.
    currentSettings.mailSubject = QStringLiteral("报表\r\nBcc: someone@example.com");

    window->OwnerReportTimerTick();
    WaitForSend();

    EXPECT_EQ(dialogs.MessageTexts(), QStringList{"上报数据发送失败可能是网络原因"});
    EXPECT_TRUE(smtp.Messages().isEmpty());
}

// The send waits on the server off the UI thread: while the server holds the mail (30 s, ended
// early here by stopping the server) the floor clock ticks, a click is answered and the send
// time of the next day starts no second send; the message comes when the send ends.
TEST_F(OwnerReport, the_till_answers_while_the_server_holds_the_mail)
{
    LocalSmtpServer &smtp = StartServer(LocalSmtpServer::Mode::StartTls, 30);
    QVector<StoredSound> played;
    SetSoundPlayedHook([&played](StoredSound sound) { played << sound; });

    window->OwnerReportTimerTick();
    // The watcher exists right after the tick, so the tick returned while the send was still
    // running.
    EXPECT_TRUE(SendUnderWay());
    ASSERT_TRUE(QTest::qWaitFor([&smtp] { return smtp.IsHolding(); }, 20000));

    EXPECT_TRUE(FloorClockTicks());
    // The click plays its sound at once even though the send is still waiting on the server.
    QTest::mouseClick(window->FormForTests()->呼叫服务员, Qt::LeftButton);
    EXPECT_EQ(played, QVector<StoredSound>{StoredSound::WaiterCall});
    now = QDateTime(now.date().addDays(1), QTime(21, 30, 5));
    // The next day's send time comes while the first send is held; it starts nothing and shows
    // nothing.
    window->OwnerReportTimerTick();
    EXPECT_TRUE(SendUnderWay());
    EXPECT_TRUE(dialogs.Messages().isEmpty());

    // Stopping the server ends its hold early; the held send then fails with the generic message.
    smtp.Stop();
    WaitForSend();
    SetSoundPlayedHook({});
    // The sound hook is cleared before this wait, and the work queue must drain fully before the
    // messages are compared.
    EXPECT_TRUE(QTest::qWaitFor([] { return !BackgroundWork::IsBusy(); }, 20000));
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{"上报数据发送失败可能是网络原因"});
    EXPECT_EQ(smtp.Logins().size(), 2) << "one connect and one send, no second send";
}

// The program's end does not wait for a send of the timer: it stops it through its token long
// before the server's hold ends (else StopAll would end this test program with code 1).
TEST_F(OwnerReport, the_program_end_stops_a_send_under_way)
{
    LocalSmtpServer &smtp = StartServer(LocalSmtpServer::Mode::StartTls, 30);
    window->OwnerReportTimerTick();
    ASSERT_TRUE(QTest::qWaitFor([&smtp] { return smtp.IsHolding(); }, 20000));

    // The test's own comment says this would end the test program with code 1 if the send did not
    // stop in time.
    BackgroundWork::StopAll(1, 10000);

    EXPECT_FALSE(BackgroundWork::IsBusy());
    // The send stopped before the server answered, so no mail was stored.
    EXPECT_TRUE(smtp.Messages().isEmpty()) << "stopped before the server answered";
    WaitForSend();
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{"上报数据发送失败可能是网络原因"});
}

// Closing with a send: a window over the till says that it sends while the server holds the
// mail, the till is painted and its clock ticks, and the program ends only after the send
// has ended and told how it went. A send of the timer under way is waited for, not doubled.
TEST_F(OwnerReport, closing_shows_that_it_sends_and_ends_after_the_send)
{
    // One round closes with no send under way; the other first starts a timer send the next day
    // and then closes while it is held.
    for (const bool timerSending : {false, true}) {
        LocalSmtpServer &smtp = StartServer(LocalSmtpServer::Mode::StartTls, 30);
        dialogs.ClearMessages();
        programEnds = 0;
        if (timerSending) {
            now = QDateTime(now.date().addDays(1), QTime(21, 30, 5));
            window->OwnerReportTimerTick();
            ASSERT_TRUE(SendUnderWay());
        }
        dialogs.QueueAnswer(MessageAnswer::Yes);
        dialogs.QueueAnswer(MessageAnswer::Yes);
        QPointer<QProgressDialog> sending;
        QPixmap sendingPicture;
        QPixmap tillPicture;
        int endsWhileSending = -1;
        bool clockTicked = false;
        QTimer watching;
        watching.setInterval(20);
        // Runs every 20 ms until the progress dialog is visible and the server holds the mail. It
        // then records programEnds, which must still be 0, grabs both pictures, checks the floor
        // clock and stops the server, so that the close can finish.
        QObject::connect(&watching, &QTimer::timeout, [&] {
            auto *shown = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            // Once sending is set, later timeouts return here, so the capture and the stop happen
            // only once.
            if (sending || !shown || !shown->isVisible() || !smtp.IsHolding())
                return;
            sending = shown;
            endsWhileSending = programEnds;
            sendingPicture = shown->grab();
            tillPicture = window->grab();
            clockTicked = FloorClockTicks();
            smtp.Stop();
        });
        watching.start();

        window->MainWindowCloseRequested();

        watching.stop();
        const QString failed = QStringLiteral("上报数据发送失败可能是网络原因");
        if (timerSending) {
            // When the timer was already sending, only the last message is compared.
            EXPECT_EQ(dialogs.MessageTexts().last(), failed);
        } else {
            EXPECT_EQ(dialogs.MessageTexts(),
                      (QStringList{"在退出程序前是否真的要退出？",
                                   "是否给老板发送今日账单？点击是发送！点击否退出！", failed}));
        }
        // The failure is told exactly once, even though the timer's send and the close both wait
        // on the same send.
        EXPECT_EQ(dialogs.MessageTexts().count(failed), 1);
        EXPECT_EQ(smtp.Logins().size(), 2) << "one send only";
        EXPECT_EQ(endsWhileSending, 0);
        EXPECT_EQ(programEnds, 1);
        EXPECT_TRUE(clockTicked);
        EXPECT_TRUE(sending.isNull()) << "the sending window is gone at the end";
        // The watcher's deletion waits for the event loop the close was asked from.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(SendUnderWay());
        ASSERT_FALSE(sendingPicture.isNull());
        EXPECT_GT(DarkPixels(sendingPicture), 100) << "its text is drawn";
        EXPECT_GT(DarkPixels(tillPicture), 1000) << "the till is painted behind it";
        KeepScreenshot(sendingPicture, QStringLiteral("ExitSending.png"));
        KeepScreenshot(tillPicture, QStringLiteral("ExitSendingTill.png"));
        // The program's end closed the shared database, so it is reconnected for the next round
        // and for TearDown.
        ASSERT_TRUE(ConnectSharedDatabase());
    }
}

// The two real questions of the close, as the user sees them: the whole text, the Chinese
// buttons, the text drawn. With BUFFET_SCREENSHOTS set to a folder the pictures are kept there
// for a look.
TEST_F(OwnerReport, the_questions_at_exit_render_readably)
{
    // Clearing the responder makes real message boxes appear; the timer below answers them every
    // 50 ms.
    SetDialogResponder({});
    struct Shown
    {
        QString title;
        QString text;
        QStringList buttons;
        bool textFits = false;
        QPixmap picture;
    };
    QVector<Shown> shown;
    QTimer answering;
    answering.setInterval(50);
    QObject::connect(&answering, &QTimer::timeout, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        Shown seen{box->windowTitle(), box->text(), {}, false, box->grab()};
        for (QAbstractButton *button : box->buttons())
            seen.buttons << button->text();
        // Sorted by code point, "否" (U+5426) comes before "是" (U+662F), whatever order the box
        // uses.
        seen.buttons.sort();
        // qt_msgbox_label is the object name of QMessageBox's text label. The text counts as
        // fitting when the label is visible and no narrower than its minimum size hint.
        if (const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            seen.textFits
                = label->isVisible() && label->width() >= label->minimumSizeHint().width();
        shown << seen;
        // Yes to the first question, No to the second: no mail.
        box->button(shown.size() == 1 ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    answering.start();

    window->MainWindowCloseRequested();

    answering.stop();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(programEnds, 1);
    const QStringList titles = {QStringLiteral("退出"), QStringLiteral("警告：")};
    const QStringList texts = {QStringLiteral("在退出程序前是否真的要退出？"),
                               QStringLiteral("是否给老板发送今日账单？点击是发送！点击否退出！")};
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].title, titles[i]);
        EXPECT_EQ(shown[i].text, texts[i]);
        EXPECT_EQ(shown[i].buttons, (QStringList{QStringLiteral("否"), QStringLiteral("是")}));
        EXPECT_TRUE(shown[i].textFits) << i;
        EXPECT_GT(DarkPixels(shown[i].picture), 100) << "text drawn in picture " << i;
        KeepScreenshot(shown[i].picture, QStringLiteral("ExitQuestion%1.png").arg(i + 1));
    }
}

} // namespace
