#include "LoginWindowFixture.h"
#include "support/LocalHttpServer.h"
#include "support/StuckPrintServer.h"

#include "data/TableStatuses.h"
#include "frontofhouse/AdBanner.h"
#include "frontofhouse/TicketPrinting.h"
#include "sales/SelectedVisit.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBrowser>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The slow server's address, handed from the test to its children.
constexpr char slowServerVariable[] = "BUFFET_TEST_SLOW_SERVER";
constexpr int serverDelaySeconds = 10;
// Far below the server's delay: a process that waited for the answer cannot pass.
constexpr qint64 closeToEndLimitMs = 5000;

struct ReadAtExit
{
    const char *name; // the child test that starts the read
};

void PrintTo(const ReadAtExit &read, std::ostream *out)
{
    *out << read.name;
}

class WorkAtProgramEnd : public ::testing::TestWithParam<ReadAtExit>
{
};

// Every child starts a read of a server that answers only after 10 s, closes what asked for it
// and ends its process. Each must end at once, cleanly, with its test passed.
TEST_P(WorkAtProgramEnd, a_program_ended_during_a_slow_read_ends_at_once_and_cleanly)
{
    QTemporaryDir site;
    QDir().mkpath(site.filePath(QStringLiteral("update/ad")));
    QFile version(site.filePath(QStringLiteral("update/Version.txt")));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("9.9");
    version.close();
    QFile page(site.filePath(QStringLiteral("update/ad/ad.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>ad</p>");
    page.close();
    LocalHttpServer server(site.path(), serverDelaySeconds);
    ASSERT_TRUE(server.IsRunning());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(slowServerVariable), server.BaseUrl());
    const QString filter = QStringLiteral("--gtest_filter=WorkAtProgramEndChild.")
        + QString::fromLatin1(GetParam().name);

    // 50 ends, five processes at a time. Each child prints when it closes; its end is taken from
    // the finished signal, so a busy machine's slow start does not count.
    for (int round = 0; round < 10; ++round) {
        std::vector<std::unique_ptr<QProcess>> children;
        std::vector<qint64> endedAtMs(5, 0);
        for (size_t i = 0; i < endedAtMs.size(); ++i) {
            auto child = std::make_unique<QProcess>();
            child->setProcessEnvironment(environment);
            child->setProcessChannelMode(QProcess::MergedChannels);
            QObject::connect(child.get(), &QProcess::finished, [&endedAtMs, i] {
                endedAtMs[i] = QDateTime::currentMSecsSinceEpoch();
            });
            child->start(QCoreApplication::applicationFilePath(), {filter});
            children.push_back(std::move(child));
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::all_of(endedAtMs.begin(), endedAtMs.end(),
                                   [](qint64 at) { return at != 0; });
            },
            120000));
        for (size_t i = 0; i < children.size(); ++i) {
            QProcess &child = *children[i];
            const QString output = QString::fromLocal8Bit(child.readAll());
            const std::string shown = output.toStdString();
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << shown;
            EXPECT_EQ(child.exitCode(), 0) << shown;
            EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << shown;
            // Ended by the stop, neither by the server's answer nor by giving up on the work.
            EXPECT_FALSE(output.contains(QStringLiteral("did not stop"))) << shown;
            static const QRegularExpression closedAt(QStringLiteral("closing at (\\d+)"));
            const QRegularExpressionMatch closed = closedAt.match(output);
            ASSERT_TRUE(closed.hasMatch()) << shown;
            EXPECT_LT(endedAtMs[i] - closed.captured(1).toLongLong(), closeToEndLimitMs) << shown;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, WorkAtProgramEnd,
                         ::testing::Values(ReadAtExit{"version_read"}, ReadAtExit{"banner_read"}));

// The children's part: runs only when started by the test above.
class WorkAtProgramEndChild : public LoginWindowTest
{
protected:
    void SetUp() override
    {
        serverUrl = qEnvironmentVariable(slowServerVariable);
        if (serverUrl.isEmpty())
            GTEST_SKIP() << "started only by WorkAtProgramEnd";
        LoginWindowTest::SetUp();
        SetOnlineProbe([] { return true; });
        configuration.serverBaseUrl = serverUrl;
    }

    // Lets the work reach the server, which holds the read open. (On a machine so busy that the
    // read's own time-out passes first, the end is still checked, only not during the read.)
    static void WaitUntilTheReadIsUnderWay()
    {
        QTest::qWait(300);
        std::printf("closing at %lld\n", QDateTime::currentMSecsSinceEpoch());
        std::fflush(stdout);
    }

    QString serverUrl;
};

TEST_F(WorkAtProgramEndChild, version_read)
{
    OpenLoginWindow();
    WaitUntilTheReadIsUnderWay();
    // The cashier closes the sign-in window; the process then ends with the test program.
    CloseWindows();
}

TEST_F(WorkAtProgramEndChild, banner_read)
{
    auto *view = new QTextBrowser;
    auto *banner = new AdBanner(view, view);
    banner->Start();
    WaitUntilTheReadIsUnderWay();
    delete view;
}

// The child ends while its ticket hangs on a print server that never answers: the process
// gives up on the job (BackgroundWork::StopAll) and ends within seconds, with its test passed.
TEST(PrintAtProgramEnd, a_program_ended_while_a_print_hangs_ends_within_seconds)
{
    StuckPrintServer server; // named to the children by CUPS_SERVER
    ASSERT_TRUE(server.IsListening());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    qint64 endedAtMs = 0;
    QObject::connect(&child, &QProcess::finished,
                     [&endedAtMs] { endedAtMs = QDateTime::currentMSecsSinceEpoch(); });
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PrintAtProgramEndChild.*")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return endedAtMs != 0; }, 120000));

    const QString output = QString::fromLocal8Bit(child.readAll());
    const std::string shown = output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << shown;
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << shown;
    static const QRegularExpression closedAt(QStringLiteral("closing at (\\d+)"));
    const QRegularExpressionMatch closed = closedAt.match(output);
    ASSERT_TRUE(closed.hasMatch()) << shown;
    EXPECT_LT(endedAtMs - closed.captured(1).toLongLong(), closeToEndLimitMs) << shown;
}

// The child's part: runs only when started by the test above.
TEST(PrintAtProgramEndChild, reprint)
{
    if (!qEnvironmentVariableIsSet("CUPS_SERVER"))
        GTEST_SKIP() << "started only by PrintAtProgramEnd";
    SelectedVisit visit;
    visit.status = TableInUse;
    visit.serial = QStringLiteral("2024050001");
    ReprintTicket(visit);
    QTest::qWait(300); // the job reaches the server, which holds it
    std::printf("closing at %lld\n", QDateTime::currentMSecsSinceEpoch());
    std::fflush(stdout);
}

} // namespace
