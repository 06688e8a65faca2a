#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QTextBrowser;

// The advertisement banner of the main window. Work off the UI thread asks whether the computer is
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

    // Starts the read off the UI thread and returns at once; a banner destroyed meanwhile stops
    // the read and drops its page.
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
    struct Page
    {
        QString html;
        QUrl baseUrl;
    };
    void ShowPage(const Page &page);

    QPointer<QTextBrowser> view;
    bool loading = false;
};
