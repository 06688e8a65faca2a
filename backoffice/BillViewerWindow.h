#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class BillViewerWindow;
}
class HtmlView;
class QAbstractItemModel;
class QPagedPaintDevice;
struct BillReportResult;
class QDate;

// "查看账单窗口": writes the bill report of today's bills when it is created and of a range of
// dates at every 搜  索, and shows it, with buttons that print it, preview it and set up the
// page. The list 超级列表框1 (outside the visible area) keeps the rows of the last report.
//
// A range's report is built off the UI thread on a connection of its own; meanwhile 搜  索 is
// disabled and the window answers. A report of more than HtmlRowLimit bills is shown as a
// list with its totals line (账单列表) in the place of the HTML view: the view reads and lays
// out the page on the UI thread, at about half a millisecond a bill, and the UI thread is not
// held much longer than a tenth of a second. The file is written whole either way, and the
// buttons print the whole report.
class BillViewerWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int HtmlRowLimit = 100;

    explicit BillViewerWindow(QWidget *parent = nullptr);
    ~BillViewerWindow() override;

    HtmlView *ReportView() const;
    // The rows of the last report, 编号 to 时间 in columns 0 to 7.
    QAbstractItemModel *ListModel() const;
    // Whether a search is running.
    bool IsSearching() const { return searching; }

    void BillViewerWindowCreated();
    void SearchBillsByDate();
    void PrintBillReport();
    void PreviewBillReport();
    void PageSetupBillReport();

signals:
    // A report has been shown (or its failure reported).
    void ReportShown();

private:
    // Fills the list and shows the page; a report that could not be read or written is not
    // shown, and bills that could not be read are reported.
    // connectionReported: the connection failure has had its own message already.
    void ShowBillReport(const BillReportResult &result, bool connectionReported = false);

    const std::unique_ptr<Ui::BillViewerWindow> ui;
    struct Report;
    std::shared_ptr<const Report> report;
    bool searching = false;
};

// Loads the window, not modal and without a parent; an open one is brought to the front.
BillViewerWindow *ShowBillViewerWindow();

// Prints the rows and totals of a report as a table over as many pages as it takes.
void PrintBillRows(QPagedPaintDevice *printer, const BillReportResult &result, const QDate &made);
