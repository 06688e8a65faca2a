#include "backoffice/BillViewerWindow.h"

#include "ui_BillViewerWindow.h"

#include "backoffice/HtmlView.h"
#include "data/Configuration.h"
#include "data/SharedDatabase.h"
#include "office/BillReport.h"
#include "platform/Clock.h"
#include "platform/DatabaseUnits.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

BillViewerWindow *ShowBillViewerWindow()
{
    BillViewerWindow *window = LoadWindow<BillViewerWindow>();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

BillViewerWindow::BillViewerWindow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::BillViewerWindow>())
{
    ui->setupUi(this);
    move(50, 50);
    RemoveDefaultButtons(this);
    connect(ui->按钮3, &QPushButton::clicked, this, &BillViewerWindow::SearchBillsByDate);
    connect(ui->打印_按钮, &QPushButton::clicked, this, &BillViewerWindow::PrintBillReport);
    connect(ui->打印预览按钮, &QPushButton::clicked, this, &BillViewerWindow::PreviewBillReport);
    connect(ui->页面设置_按钮, &QPushButton::clicked, this, &BillViewerWindow::PageSetupBillReport);
    BillViewerWindowCreated();
}

BillViewerWindow::~BillViewerWindow() = default;

HtmlView *BillViewerWindow::ReportView() const
{
    return ui->超文本浏览框1;
}

void BillViewerWindow::BillViewerWindowCreated()
{
    const QDate today = CurrentDateTime().date();
    ui->日期框1->setDate(today);
    ui->日期框2->setDate(today);
    OpenDatabaseConnections();
    ShowBillReport(BuildTodaysBillReport(sharedDatabase.数据库连接1, runFolder),
                   !sharedDatabase.数据库连接1.IsOpen());
}

void BillViewerWindow::SearchBillsByDate()
{
    ShowBillReport(BuildBillReportBetween(sharedDatabase.数据库连接1, runFolder,
                                          ui->日期框1->date(), ui->日期框2->date()));
}

void BillViewerWindow::ShowBillReport(const BillReportResult &result, bool connectionReported)
{
    ui->超级列表框1->clear();
    for (const BillReportRow &row : result.rows) {
        ui->超级列表框1->addTopLevelItem(
            new QTreeWidgetItem(QStringList{row.id, row.tableNumber, row.diners, row.adults,
                                            row.children, row.price, row.serial, row.time}));
    }
    switch (result.status) {
    case BillReportStatus::Written:
        ui->超文本浏览框1->SetAddress(BillReportPath(runFolder));
        return;
    case BillReportStatus::FileFailed:
        ui->超文本浏览框1->ClearPage();
        return;
    case BillReportStatus::QueryFailed:
        ui->超文本浏览框1->ClearPage();
        // A search on a connection another window has closed meanwhile is reported here.
        if (!connectionReported)
            ShowMessage(QStringLiteral("查询账单失败"), MessageStyle::Error, {}, this);
        return;
    }
}

// The codes are the ones the report windows have always sent: 打印 opens the print preview
// (printing from there), 打印预览 and 页面设置 both open the page set-up.
void BillViewerWindow::PrintBillReport()
{
    ui->超文本浏览框1->ExecuteCommand(7);
}

void BillViewerWindow::PreviewBillReport()
{
    ui->超文本浏览框1->ExecuteCommand(8);
}

void BillViewerWindow::PageSetupBillReport()
{
    ui->超文本浏览框1->ExecuteCommand(8);
}
