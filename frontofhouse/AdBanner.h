#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QTextBrowser;
class QThread;

// The advertisement banner of the main window. A worker thread asks whether the computer is
// online and then fetches the server's page (server + "/update/ad/ad.html"), or else reads
// the run folder's "ad/ad.html" (also when no server is configured); the page's HTML reaches
// the view on the UI thread. The view
// only shows HTML: no script runs and links lead nowhere. Nothing checks that a page came:
// an unreachable server or a missing file leaves the banner empty.
class AdBanner : public QObject
{
    Q_OBJECT

public:
    AdBanner(QTextBrowser *view, QObject *parent = nullptr);
    // Waits for a fetch still under way (bounded by the HTTP time-out).
    ~AdBanner() override;

    // Starts the worker (AdBannerThread) and returns at once.
    void Start();
    bool IsLoading() const;

    // Where the banner looks for its page.
    static QString ServerPageUrl();
    static QString LocalPagePath();

    // Gives a run folder without a banner page the default one of the resources.
    static void EnsureDefaultPage();

signals:
    // Emitted on the UI thread once the worker is done, whether or not a page came.
    void Finished();

private:
    Q_INVOKABLE void ShowPage(const QString &html, const QUrl &baseUrl);
    void WorkerDone();

    QPointer<QTextBrowser> view;
    QThread *worker = nullptr;
};
