#pragma once

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class PrizeManagementWindow;
}

// "积分兑换奖品管理窗口": adds and deletes prize kinds and takes stock in (a negative amount
// takes it out). Opens modal; after an addition or a stock-in it is made anew, not modal.
class PrizeManagementWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PrizeManagementWindow(QWidget *parent);
    ~PrizeManagementWindow() override;

    void PrizeManagementWindowCreated();
    void StockPrizeSelected();
    void StockInPrize();
    void AddPrize();
    void DeletePrize();
    void ClosePrizeManagementWindow();

private:
    std::optional<qint64> ChosenPrizeId() const;
    // Destroys this window and shows a fresh one, not modal.
    void Reload();

    std::unique_ptr<Ui::PrizeManagementWindow> ui;
};

// Runs the window modal; an open one is brought to the front instead.
void RunPrizeManagementWindow(QWidget *parent);
