#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>

namespace Ui {
class PurchaseWindow;
}
class MainWindow;
struct MemberPane;
struct PosTicket;
struct Purchase;

// "购买商品窗口": adds goods to the bill of a table in use or timed out. The table, bill,
// serial, total and start time are taken from the floor when the window opens and stay
// those of that visit whatever the floor does meanwhile.
class PurchaseWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PurchaseWindow(MainWindow &mainWindow);
    ~PurchaseWindow() override;

    void PurchaseWindowCreated();
    void LoadPurchaseGoodsList();
    void SearchPurchaseGoods();
    void FillPurchaseGoodsList();
    void SelectPurchaseGoods();
    void RemovePurchaseDetailRow();
    void RecalcPurchaseTotal();
    void LookUpPurchaseMember();
    void FillPurchaseMemberList();
    void ShowPurchaseMember();
    void SettlePurchase();
    void ClosePurchaseWindow();

    // The purchase ticket of the goods lines now: the captured serial and start time, the
    // total of this purchase alone.
    PosTicket PurchaseTicket() const;

    // 桌号 of the table the window was opened for.
    QString TableNumber() const { return tableNumber; }

private:
    MemberPane MemberPaneOfWindow() const;
    Purchase PurchaseToWrite() const;

    std::unique_ptr<Ui::PurchaseWindow> ui;
    QPointer<MainWindow> mainWindow;
    // The visit as the floor named it when the window opened.
    QString tableId;
    QString billId;
    QString billTotal;
    QString billSerial;
    QString startTime;
    QString tableNumber;
    bool settling = false;
};

// The floor's double-click on a table in use or timed out: shows the purchase window, not
// modal, for the visit that FloorSelection and the selected-table panel name now; while one
// is open it is brought to the front as it is.
void OpenPurchaseWindow(MainWindow &mainWindow);

// The bill total after the last purchase; it outlives the window.
extern QString purchaseNewBillTotal;
