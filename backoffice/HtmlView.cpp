#include "backoffice/HtmlView.h"

#include "office/OfficeLog.h"
#include "platform/DocumentPrinting.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PrintJobs.h"
#include "platform/Printers.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QUrl>

namespace {

// The local file an address names, or the empty text for anything else.
QString LocalFileOf(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(trimmed).toLocalFile();
    const QUrl url(trimmed);
    // "C:/..." parses as a scheme of one letter; a longer scheme is a remote address.
    if (url.scheme().size() > 1)
        return {};
    QString path = trimmed;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

} // namespace

HtmlView::HtmlView(QWidget *parent) : QTextBrowser(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    // A report is a page to read and print, not a place to go from.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

HtmlView::~HtmlView() = default;

void HtmlView::PrinterDeleter::operator()(QPrinter *target) const
{
    DeleteDocumentPrinter(target);
}

void HtmlView::contextMenuEvent(QContextMenuEvent *event)
{
    // Also when a menu is asked for by other means than the mouse (the menu key).
    event->accept();
}

void HtmlView::SetAddress(const QString &newAddress)
{
    address = newAddress;
    const QString path = LocalFileOf(newAddress);
    if (path.isEmpty()) {
        qCWarning(lcOffice) << "HTML view: not a local file:" << newAddress;
        clear();
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcOffice) << "HTML view: cannot read" << path << file.errorString();
        clear();
        return;
    }
    const QByteArray bytes = file.readAll();
    // Pictures and links of the page are found beside it.
    document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    setHtml(FromGbk(bytes));
}

void HtmlView::ClearPage()
{
    address.clear();
    clear();
}

bool HtmlView::ExecuteCommand(int code)
{
    switch (code) {
    case PrintCommand:
        PrintPage();
        return true;
    case PrintPreviewCommand:
        PreviewPage();
        return true;
    case PageSetupCommand:
        SetUpPage();
        return true;
    default:
        return false;
    }
}

QPrinter *HtmlView::Printer()
{
    if (!printer)
        printer.reset(NewDocumentPrinter());
    return printer.get();
}

void HtmlView::PrintPage()
{
    if (printing)
        return;
    printing = true;
    // The print dialog and the view's printer ask the print server for its printers on this
    // thread: they open only once the server has answered off it.
    PrintJobs::Run(
        this,
        [] {
            InstalledPrinterNames();
            return true;
        },
        [this](bool answered) {
            if (!answered) {
                printing = false;
                qCWarning(lcOffice) << "HTML view: the print server did not answer; the report "
                                       "was not printed";
                return;
            }
            QPrinter *target = Printer();
            if (!target || !AskDocumentPrint(target, this)) {
                printing = false;
                return;
            }
            PrintJobs::Run(this, DocumentPrintJob(target, PrintSourceForJob()),
                           [this](bool printed) {
                               printing = false;
                               if (!printed)
                                   qCWarning(lcOffice) << "HTML view: the report was not printed";
                           });
        });
}

PagePainter HtmlView::PrintSourceForJob() const
{
    if (printSource)
        return printSource;
    // The page as shown, rebuilt where the job paints it: the view's document belongs to this
    // thread. Pictures load again from beside the page.
    return [html = document()->toHtml(), base = document()->baseUrl(),
            font = document()->defaultFont()](QPagedPaintDevice *pages) {
        QTextDocument page;
        page.setDefaultFont(font);
        page.setBaseUrl(base);
        page.setHtml(html);
        page.print(pages);
    };
}

void HtmlView::SetPrintSource(PagePainter source)
{
    printSource = std::move(source);
}

void HtmlView::PrintTo(QPagedPaintDevice *pages)
{
    if (printSource)
        printSource(pages);
    else
        document()->print(pages);
}

void HtmlView::PreviewPage()
{
    PreviewDocument(
        Printer(), [this](QPagedPaintDevice *pages) { PrintTo(pages); }, this);
}

void HtmlView::SetUpPage()
{
    SetUpDocumentPage(Printer(), this);
}
