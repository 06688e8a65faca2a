#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class BillViewerWindow;
}
class HtmlView;
struct BillReportResult;

// "查看账单窗口": writes the bill report of today's bills when it is created and of a range of
// dates at every 搜  索, and shows it, with buttons that send the report's view its browser
// commands. The list 超级列表框1 (outside the visible area) keeps the rows of the last report.
class BillViewerWindow : public QDialog
{
    Q_OBJECT

public:
    explicit BillViewerWindow(QWidget *parent = nullptr);
    ~BillViewerWindow() override;

    HtmlView *ReportView() const;

    void BillViewerWindowCreated();
    void SearchBillsByDate();
    void PrintBillReport();
    void PreviewBillReport();
    void PageSetupBillReport();

private:
    // Fills the list and shows the page; a report that could not be read or written is not
    // shown, and bills that could not be read are reported.
    // connectionReported: the connection failure has had its own message already.
    void ShowBillReport(const BillReportResult &result, bool connectionReported = false);

    const std::unique_ptr<Ui::BillViewerWindow> ui;
};

// Loads the window, not modal and without a parent; an open one is brought to the front.
BillViewerWindow *ShowBillViewerWindow();
