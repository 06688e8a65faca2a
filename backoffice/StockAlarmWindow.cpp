/*
 * Shows the stock-alarm report in a dialog. On construction it connects the shared database,
 * writes the report through the free function and loads the written file into the HtmlView, or
 * clears the view if writing failed. The three buttons only pass print, preview and page-setup
 * commands to that same view.
 */
#include "backoffice/StockAlarmWindow.h"

#include "ui_StockAlarmWindow.h"

#include "backoffice/HtmlView.h"
#include "data/Configuration.h"
#include "data/SharedDatabase.h"
#include "office/StockAlarmReport.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"

StockAlarmWindow *ShowStockAlarmWindow()
{
    return OpenWindowOnce<StockAlarmWindow>(WindowShowing::ShownInFront);
}

StockAlarmWindow::StockAlarmWindow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::StockAlarmWindow>())
{
    ui->setupUi(this);
    move(50, 50);
    RemoveDefaultButtons(this);
    connect(ui->打印_按钮, &QPushButton::clicked, this, &StockAlarmWindow::PrintStockReport);
    connect(ui->打印预览按钮, &QPushButton::clicked, this, &StockAlarmWindow::PreviewStockReport);
    connect(ui->页面设置_按钮, &QPushButton::clicked, this,
            &StockAlarmWindow::PageSetupStockReport);
    // Runs after setupUi, because building the report loads its result into 超文本浏览框1.
    StockAlarmWindowCreated();
}

StockAlarmWindow::~StockAlarmWindow() = default;

HtmlView *StockAlarmWindow::ReportView() const
{
    return ui->超文本浏览框1;
}

void StockAlarmWindow::StockAlarmWindowCreated()
{
    // Must come first, since the report reads through sharedDatabase.数据库连接1.
    ConnectSharedDatabaseOrTell();
    BuildStockAlarmReport();
}

void StockAlarmWindow::BuildStockAlarmReport()
{
    // The :: prefix calls the free function; without it, this call would recurse into this member.
    if (::BuildStockAlarmReport(sharedDatabase.数据库连接1, runFolder))
        ui->超文本浏览框1->SetAddress(StockAlarmReportPath(runFolder));
    else
        ui->超文本浏览框1->ClearPage();
}

void StockAlarmWindow::PrintStockReport()
{
    ui->超文本浏览框1->ExecuteCommand(HtmlView::PrintCommand);
}

void StockAlarmWindow::PreviewStockReport()
{
    ui->超文本浏览框1->ExecuteCommand(HtmlView::PrintPreviewCommand);
}

void StockAlarmWindow::PageSetupStockReport()
{
    ui->超文本浏览框1->ExecuteCommand(HtmlView::PageSetupCommand);
}
