/*
 * Tests which page the main window's ad banner shows and what that page may load: the default page
 * a new run folder receives, the run folder's own ad/ad.html in GBK with or without a declared
 * charset, or update/ad/ad.html from a server when the online probe says yes and a server base URL
 * is set. Each test prepares files, a LocalHttpServer and the fixture's configuration and probe
 * before OpenMainWindow, then calls WaitForBanner before reading BannerText, because the page is
 * loaded by a worker. The last tests check that pictures load only for a local page and only from
 * its folder, and FileOpenWatch confirms through inotify that no outside file is opened.
 */
#include "ui_MainWindow.h"

#include "MainWindowFixture.h"

#include "platform/Gbk.h"
#include "support/LocalHttpServer.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The parent folders are made first, so a path such as ad/ad.html can be written into a fresh
// folder; a failed ASSERT_TRUE here ends only this helper, not the calling test.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The page names its charset in a meta tag and carries a script whose document.write text lets
// tests check that scripts never run; extra is placed after the paragraph, for example img tags.
QByteArray Page(const char *charset, const QString &text, const QString &extra = {})
{
    const QString html
        = QStringLiteral("<html><head><meta charset=\"%1\"></head><body><p>%2</p>%3"
                         "<script>document.write('脚本运行了')</script></body></html>")
              .arg(QString::fromLatin1(charset), text, extra);
    // The bytes match the declared charset: "gbk" pages go through ToGbk, and every other charset
    // is encoded as UTF-8.
    return QByteArrayView(charset) == "gbk" ? ToGbk(html) : html.toUtf8();
}

} // namespace

TEST_F(MainWindowTest, offline_banner_shows_the_default_page_a_new_run_folder_receives)
{
    OpenMainWindow();
    WaitForBanner();

    // No ad.html was written before the window opened, so its existence shows that the window
    // itself puts the default page into the run folder.
    EXPECT_TRUE(QFile::exists(run.File(QStringLiteral("ad/ad.html"))));
    EXPECT_TRUE(BannerText().contains(QStringLiteral("欢迎光临自助餐厅")))
        << BannerText().toStdString();
}

TEST_F(MainWindowTest, online_without_a_configured_server_the_banner_shows_the_local_page)
{
    SetOnlineProbe([] { return true; });
    // The probe says online, but with no base URL the banner must fall back to the local page.
    configuration.serverBaseUrl.clear();
    OpenMainWindow();
    WaitForBanner();

    EXPECT_TRUE(BannerText().contains(QStringLiteral("欢迎光临自助餐厅")))
        << BannerText().toStdString();
}

TEST_F(MainWindowTest, offline_banner_shows_the_run_folders_own_page_in_gbk)
{
    WriteFile(run.File(QStringLiteral("ad/ad.html")), Page("gbk", QStringLiteral("本店今日特价")));
    OpenMainWindow();
    WaitForBanner();

    EXPECT_TRUE(BannerText().contains(QStringLiteral("本店今日特价")))
        << BannerText().toStdString();
    // The script's text is absent, so the view showed the page without running its script.
    EXPECT_FALSE(BannerText().contains(QStringLiteral("脚本运行了")));
}

// With no meta tag the banner still has to decode the GBK bytes correctly.
TEST_F(MainWindowTest, a_gbk_page_that_names_no_charset_shows_its_chinese_text)
{
    WriteFile(run.File(QStringLiteral("ad/ad.html")),
              ToGbk(QStringLiteral("<html><body><p>本店今日特价</p></body></html>")));
    OpenMainWindow();
    WaitForBanner();

    EXPECT_TRUE(BannerText().contains(QStringLiteral("本店今日特价")))
        << BannerText().toStdString();
}

TEST_F(MainWindowTest, online_banner_shows_the_servers_page)
{
    QTemporaryDir site;
    // The server serves the site folder, so the page is reached as update/ad/ad.html under the
    // base URL.
    WriteFile(site.filePath(QStringLiteral("update/ad/ad.html")),
              Page("utf-8", QStringLiteral("服务器上的广告")));
    LocalHttpServer server(site.path());
    ASSERT_TRUE(server.IsRunning());
    configuration.serverBaseUrl = server.BaseUrl();
    SetOnlineProbe([] { return true; });

    OpenMainWindow();
    WaitForBanner();

    EXPECT_TRUE(BannerText().contains(QStringLiteral("服务器上的广告")))
        << BannerText().toStdString();
    // Only the server's page is shown; the local default page is not shown alongside it.
    EXPECT_FALSE(BannerText().contains(QStringLiteral("欢迎光临自助餐厅")));
}

TEST_F(MainWindowTest, an_unreachable_server_or_a_missing_page_leaves_an_empty_banner)
{
    QTemporaryDir emptySite;
    LocalHttpServer server(emptySite.path());
    ASSERT_TRUE(server.IsRunning());
    SetOnlineProbe([] { return true; });

    // Two failing sources: a running server with an empty folder, so the page is missing, and a
    // localhost port where a connection is expected to fail.
    for (const QString &base : {server.BaseUrl(), QStringLiteral("http://127.0.0.1:1")}) {
        configuration.serverBaseUrl = base;
        MainWindow *w = OpenMainWindow();
        WaitForBanner();
        // On failure the banner stays empty and does not fall back to the local page.
        EXPECT_EQ(BannerText().trimmed(), QString()) << base.toStdString();
        // The window goes on working.
        w->FormForTests()->备忘录编辑框->setPlainText(QStringLiteral("还能写"));
        EXPECT_EQ(StatusText(2), QStringLiteral("张三"));
        // The window is destroyed so that the next base URL gets a new window and a new load.
        window.reset();
    }
}

TEST_F(MainWindowTest, only_a_local_page_may_show_pictures_and_only_from_its_own_folder)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(picture.save(elsewhere.filePath(QStringLiteral("secret.png"))));
    // If the ad folder does not exist yet, the first save fails; the folder is then created and
    // the save is tried again.
    ASSERT_TRUE(picture.save(run.File(QStringLiteral("ad/logo.png")))
                || (QDir().mkpath(run.File(QStringLiteral("ad")))
                    && picture.save(run.File(QStringLiteral("ad/logo.png")))));
    const QUrl outside = QUrl::fromLocalFile(elsewhere.filePath(QStringLiteral("secret.png")));
    // One picture is named relative to the page and one by an absolute file URL in another folder.
    const QString images
        = QStringLiteral("<img src=\"logo.png\"><img src=\"%1\">").arg(outside.toString());

    // Local page: its own picture loads, one from another folder does not.
    WriteFile(run.File(QStringLiteral("ad/ad.html")),
              Page("utf-8", QStringLiteral("本地"), images));
    OpenMainWindow();
    WaitForBanner();
    QTextDocument *document = window->FormForTests()->广告_超文本浏览框->document();
    // A refused picture is an empty stand-in of one pixel.
    const auto pictureSize = [&document](const QUrl &name) {
        return document->resource(QTextDocument::ImageResource, name).value<QImage>().size();
    };
    EXPECT_EQ(pictureSize(QUrl(QStringLiteral("logo.png"))), QSize(8, 8));
    EXPECT_EQ(pictureSize(outside), QSize(1, 1));
    // The run folder's ad.html stays in place, so the second window shows that being online with a
    // server overrides it.
    window.reset();

    // Server page: no file of this computer is read for it.
    QTemporaryDir site;
    WriteFile(site.filePath(QStringLiteral("update/ad/ad.html")),
              Page("utf-8", QStringLiteral("远程"), images));
    LocalHttpServer server(site.path());
    ASSERT_TRUE(server.IsRunning());
    configuration.serverBaseUrl = server.BaseUrl();
    SetOnlineProbe([] { return true; });
    OpenMainWindow();
    WaitForBanner();
    // The server page has to be shown first; otherwise the picture check below would prove
    // nothing.
    ASSERT_TRUE(BannerText().contains(QStringLiteral("远程")));
    document = window->FormForTests()->广告_超文本浏览框->document();
    EXPECT_EQ(pictureSize(outside), QSize(1, 1));
}

namespace {

// Reports every opening of the watched files, by whatever route it comes (inotify sees the
// system call, so no fallback of the HTML view can pass unseen).
class FileOpenWatch
{
public:
    // The queue is non-blocking, so Openings can drain it without waiting; if init fails, fd is -1
    // and Watch returns false.
    FileOpenWatch() : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) { }
    ~FileOpenWatch()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool Watch(const QString &path)
    {
        // IN_ACCESS is added to IN_OPEN, so both an open and a read of the file are reported.
        return inotify_add_watch(fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS) >= 0;
    }
    // Reads until the empty non-blocking queue makes read return -1, counting one event per
    // record; each record is the header plus len name bytes, and len is 0 for a watched file
    // itself. Events that are read are consumed, so each call counts only what happened since the
    // previous call.
    int Openings() const
    {
        int count = 0;
        // The buffer is aligned so that casting its bytes to inotify_event is valid.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = ::read(fd, buffer, sizeof buffer);
            if (length <= 0)
                return count;
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                ++count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd;
};

} // namespace

TEST_F(MainWindowTest, no_banner_page_makes_the_program_open_a_file_of_this_computer)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QTemporaryDir elsewhere;
    const QString absolute = elsewhere.filePath(QStringLiteral("absolute.png"));
    const QString byUrl = elsewhere.filePath(QStringLiteral("url.png"));
    // "../secret.png" from the local page's folder, and from the current folder.
    const QString parent = run.File(QStringLiteral("secret.png"));
    ASSERT_TRUE(QDir().mkpath(run.File(QStringLiteral("ad"))));
    for (const QString &path : {absolute, byUrl, parent, run.File(QStringLiteral("ad/logo.png"))})
        ASSERT_TRUE(picture.save(path));
    QDir::setCurrent(run.File(QStringLiteral("ad")));

    const QString images
        = QStringLiteral("<img src=\"%1\"><img src=\"%2\"><img src=\"../secret.png\">"
                         "<img src=\"logo.png\">"
                         "<p style=\"background-image: url(%1)\">背景</p>")
              .arg(absolute, QUrl::fromLocalFile(byUrl).toString());

    // The watches are added after the pictures are saved, so those writes are not counted as
    // openings.
    FileOpenWatch watch;
    for (const QString &path : {absolute, byUrl, parent})
        ASSERT_TRUE(watch.Watch(path));

    // Both from the server and from the local page.
    QTemporaryDir site;
    WriteFile(site.filePath(QStringLiteral("update/ad/ad.html")),
              Page("utf-8", QStringLiteral("远程"), images));
    LocalHttpServer server(site.path());
    ASSERT_TRUE(server.IsRunning());
    WriteFile(run.File(QStringLiteral("ad/ad.html")),
              Page("utf-8", QStringLiteral("本地"), images));
    // serverBaseUrl is set in both rounds, so the probe alone decides between the server page and
    // the local page.
    for (const bool online : {true, false}) {
        configuration.serverBaseUrl = server.BaseUrl();
        SetOnlineProbe([online] { return online; });
        OpenMainWindow();
        WaitForBanner();
        ASSERT_TRUE(
            BannerText().contains(online ? QStringLiteral("远程") : QStringLiteral("本地")));
        // Laid out and drawn, so that every picture is asked for.
        static_cast<void>(window->FormForTests()->广告_超文本浏览框->grab());
        window->FormForTests()->广告_超文本浏览框->document()->documentLayout()->documentSize();
        QTextDocument *document = window->FormForTests()->广告_超文本浏览框->document();
        // The local page's own picture loads; the server's page gets a stand-in for it.
        const QImage logo
            = document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo.png")))
                  .value<QImage>();
        EXPECT_EQ(logo.size(), online ? QSize(1, 1) : QSize(8, 8));
        // The count covers only this round, because the previous call already drained the earlier
        // events.
        EXPECT_EQ(watch.Openings(), 0) << (online ? "server page" : "local page");
        window.reset();
    }
}
