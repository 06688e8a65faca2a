/*
 * Tests HttpGet against a local server that serves a temporary folder: a whole body, an error
 * status, and the body size limit. Other tests check that unreachable servers and other URL
 * schemes fail. They also check the online check, which looks for a default route in a Linux route
 * table text, and the probe a test can set in its place.
 */
#include "platform/Http.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinting.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class HttpGetTest : public ::testing::Test
{
protected:
    // Both files are written before the server starts on the folder; a 3 MiB file lets the size
    // limit be checked from both sides.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        WriteFile(QStringLiteral("Version.txt"), "1.7");
        WriteFile(QStringLiteral("big.bin"), QByteArray(3 * 1024 * 1024, 'x'));
        server = std::make_unique<LocalHttpServer>(folder.path());
        ASSERT_TRUE(server->IsRunning());
    }

    void WriteFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir folder;
    std::unique_ptr<LocalHttpServer> server;
};

} // namespace

TEST_F(HttpGetTest, a_file_the_server_has_comes_back_whole)
{
    const HttpResult result = HttpGet(server->BaseUrl() + QStringLiteral("/Version.txt"));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.body, QByteArray("1.7"));
}

TEST_F(HttpGetTest, an_error_status_fails)
{
    const HttpResult result = HttpGet(server->BaseUrl() + QStringLiteral("/update/none.txt"));
    EXPECT_FALSE(result.ok);
    // A failed request leaves the body empty, even if the server sent an error page.
    EXPECT_TRUE(result.body.isEmpty());
}

TEST_F(HttpGetTest, a_body_over_the_size_limit_fails_and_one_within_it_reads)
{
    const QString url = server->BaseUrl() + QStringLiteral("/big.bin");
    // The third argument is the body limit: 1 MiB is below the 3 MiB file and fails, 4 MiB is
    // above it and reads.
    EXPECT_FALSE(HttpGet(url, 5000, 1 << 20).ok);
    const HttpResult whole = HttpGet(url, 5000, 4 << 20);
    EXPECT_TRUE(whole.ok);
    EXPECT_EQ(whole.body.size(), 3 * 1024 * 1024);
}

TEST(HttpGet, unreachable_servers_and_other_schemes_fail)
{
    // Port 1 on the loopback refuses at once; no server listens there in a test machine.
    EXPECT_FALSE(HttpGet(QStringLiteral("http://127.0.0.1:1/update/Version.txt"), 2000).ok);
    // Only http URLs are fetched.
    EXPECT_FALSE(HttpGet(QStringLiteral("file:///etc/hostname")).ok);
    EXPECT_FALSE(HttpGet(QStringLiteral("not a url")).ok);
}

TEST(OnlineProbe, a_default_route_on_an_interface_that_is_up_counts_as_online)
{
    // The header line of the route table, followed in each case by its routes. A route counts only
    // with destination and mask all zero and the up flag set: flags 0003 count as up, 0002 as
    // down. Any line of the table may hold it.
    const QByteArray head = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask"
                            "\t\tMTU\tWindow\tIRTT\n";
    const struct
    {
        const char *what;
        QByteArray rows;
        bool online;
    } cases[] = {
        {"default route up", "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
         true},
        {"default route down", "eth0\t00000000\t0101A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n",
         false},
        {"local network only", "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         false},
        {"default after another route",
         "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
         "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
         true},
        {"a destination but a narrow mask",
         "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t000000FF\t0\t0\t0\n", false},
        {"short line", "eth0\t00000000\t0101A8C0\n", false},
        {"no routes", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HasDefaultRouteIn(head + c.rows), c.online);
    }
    // The column titles are never read as a route.
    EXPECT_FALSE(HasDefaultRouteIn("eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\n"));
}

TEST(OnlineProbe, a_probe_set_by_a_test_replaces_the_route_check)
{
    // The set probe replaces the route check entirely.
    SetOnlineProbe([] { return false; });
    EXPECT_FALSE(IsOnline());
    SetOnlineProbe([] { return true; });
    EXPECT_TRUE(IsOnline());
    // An empty probe restores the route check for the tests that follow.
    SetOnlineProbe({});
}
