#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class StockAlarmWindow;
}
class HtmlView;

// "库存报警窗口": writes the stock-alarm report when it is created and shows it, with buttons
// that print it through the print dialog, preview it and set up the page.
class StockAlarmWindow : public QDialog
{
    Q_OBJECT

public:
    explicit StockAlarmWindow(QWidget *parent = nullptr);
    ~StockAlarmWindow() override;

    HtmlView *ReportView() const;

    void StockAlarmWindowCreated();
    // Writes temp.htm and shows it; a report that could not be written is not shown.
    void BuildStockAlarmReport();
    void PrintStockReport();
    void PreviewStockReport();
    void PageSetupStockReport();

private:
    const std::unique_ptr<Ui::StockAlarmWindow> ui;
};

// Loads the window, not modal and without a parent; an open one is brought to the front.
StockAlarmWindow *ShowStockAlarmWindow();
