#include "frontofhouse/AdBanner.h"

#include "data/Configuration.h"
#include "platform/BackgroundWork.h"
#include "platform/Gbk.h"
#include "platform/Http.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

const QString defaultPageResource = QStringLiteral(":/mainwindow/ad.html");

// Pages of Chinese sites are often GBK: a GBK charset in the page's head decides; a page
// that names none is UTF-8 when its bytes are, GBK otherwise.
QString DecodePage(const QByteArray &bytes)
{
    static const QRegularExpression charset(
        QStringLiteral("charset\\s*=\\s*[\"']?\\s*(gb2312|gbk|gb18030)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString head = QString::fromLatin1(bytes.left(2048));
    if (charset.match(head).hasMatch())
        return FromGbk(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? FromGbk(bytes) : text;
}

// The banner's document loads pictures only from the folder of a local page. A page from
// the server gets none: it must not make the program read files of this computer.
//
// Every resource the page asks for comes here. What is refused (or cannot be read) is answered
// with an empty stand-in, never with nothing: for a picture that nothing, Qt would try to load
// the name itself as a file path.
class BannerDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

    void SetPictureFolder(const QString &folder) { pictureFolder = folder; }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        QVariant loaded;
        if (IsInPictureFolder(name)) {
            QFile file(name.toLocalFile());
            if (file.open(QIODevice::ReadOnly))
                loaded = file.readAll();
        }
        if (type != ImageResource)
            return loaded.isValid() ? loaded : QVariant(QByteArray());
        QImage picture;
        if (loaded.isValid())
            picture.loadFromData(loaded.toByteArray());
        if (picture.isNull()) {
            picture = QImage(1, 1, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
        }
        return picture;
    }

private:
    bool IsInPictureFolder(const QUrl &name) const
    {
        if (pictureFolder.isEmpty() || !name.isLocalFile())
            return false;
        const QString path = QFileInfo(name.toLocalFile()).canonicalFilePath();
        return !path.isEmpty() && path.startsWith(pictureFolder + QLatin1Char('/'));
    }

    QString pictureFolder;
};

} // namespace

AdBanner::AdBanner(QTextBrowser *view, QObject *parent) : QObject(parent), view(view)
{
    if (view)
        view->setDocument(new BannerDocument(this));
}

QString AdBanner::ServerPageUrl()
{
    return configuration.serverBaseUrl + QStringLiteral("/update/ad/ad.html");
}

QString AdBanner::LocalPagePath()
{
    return RunFolderPath(QStringLiteral("ad/ad.html"));
}

void AdBanner::EnsureDefaultPage()
{
    const QString path = LocalPagePath();
    if (QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile source(defaultPageResource);
    QFile target(path);
    if (source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly))
        target.write(source.readAll());
}

bool AdBanner::IsLoading() const
{
    return loading;
}

void AdBanner::Start()
{
    if (loading)
        return;
    loading = true;
    // The globals are read here, on the UI thread; the work only gets copies.
    const QString serverUrl = ServerPageUrl();
    const QString localPath = LocalPagePath();
    // Without a configured server there is nobody to ask: the local page is shown.
    const bool serverConfigured = !configuration.serverBaseUrl.trimmed().isEmpty();
    BackgroundWork::Run(
        this,
        [serverUrl, localPath, serverConfigured](std::stop_token stop) {
            QByteArray bytes;
            Page page;
            if (serverConfigured && IsOnline()) {
                const HttpResult result = HttpGet(serverUrl, 5000, 1 << 20, stop);
                if (result.ok) {
                    bytes = result.body;
                    page.baseUrl = QUrl(serverUrl);
                }
            } else {
                QFile file(localPath);
                if (file.open(QIODevice::ReadOnly)) {
                    bytes = file.readAll();
                    page.baseUrl = QUrl::fromLocalFile(localPath);
                }
            }
            if (!bytes.isEmpty())
                page.html = DecodePage(bytes);
            return page;
        },
        [this](const Page &page) {
            loading = false;
            if (!page.html.isEmpty())
                ShowPage(page);
            emit Finished();
        });
}

void AdBanner::ShowPage(const Page &page)
{
    if (!view)
        return;
    auto *document = dynamic_cast<BannerDocument *>(view->document());
    if (!document)
        return;
    document->SetPictureFolder(page.baseUrl.isLocalFile()
                                   ? QFileInfo(page.baseUrl.toLocalFile()).canonicalPath()
                                   : QString());
    // Pictures of a local page are found beside it.
    document->setBaseUrl(page.baseUrl);
    view->setHtml(page.html);
}
