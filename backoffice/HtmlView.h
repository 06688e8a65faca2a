#pragma once

#include "platform/DocumentPrinting.h"

#include <QString>
#include <QTextBrowser>
#include <functional>
#include <memory>

class QContextMenuEvent;
class QPagedPaintDevice;
class QPrinter;

// The HTML view of the report windows. It shows local files that the program wrote in GBK
// (the reports carry no character-set declaration), opens no context menu and follows no
// link. Setting the address reads the file again, also when it is the address already
// shown, so a rewritten report appears at once.
//
// Browser commands run by code, as the report windows send them: 6 prints through the print
// dialog (opened once the print server has answered; the pages print off the UI thread), 7
// opens the print preview, 8 the page set-up. Each view keeps one printer, so the
// page set-up carries into the preview and the print of the same view.
class HtmlView : public QTextBrowser
{
    Q_OBJECT

public:
    enum Command { PrintCommand = 6, PrintPreviewCommand = 7, PageSetupCommand = 8 };

    explicit HtmlView(QWidget *parent = nullptr);
    ~HtmlView() override;

    // A file path (backslashes read as "/") or a file: URL. A file that cannot be read
    // leaves the view empty. Other addresses are not fetched: the view shows nothing.
    void SetAddress(const QString &address);
    // The address last set, as given.
    QString Address() const { return address; }
    // Empties the view and forgets the address.
    void ClearPage();

    // Runs the command of the code; false for a code that is no command of the view.
    bool ExecuteCommand(int code);

    // The view's printer, made on first use; nullptr when printing is not available.
    QPrinter *Printer();

    // What the print and the preview put on paper: by default the page shown; a window that
    // shows a report too large for the view in another way prints it through here. The print
    // runs it off the UI thread: it must touch no widget and only data it keeps itself.
    void SetPrintSource(PagePainter source);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void PrintPage();
    void PreviewPage();
    void SetUpPage();

    void PrintTo(QPagedPaintDevice *pages);
    PagePainter PrintSourceForJob() const;

    QString address;
    PagePainter printSource;
    bool printing = false; // a print of this view is under way
    struct PrinterDeleter
    {
        void operator()(QPrinter *printer) const;
    };
    std::unique_ptr<QPrinter, PrinterDeleter> printer;
};
