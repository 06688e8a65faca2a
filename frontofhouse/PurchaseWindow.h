#pragma once

#include "frontofhouse/MemberLookup.h"
#include "sales/SaleGoodsLines.h"
#include "sales/SelectedVisit.h"

#include <QDialog>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace Ui {
class PurchaseWindow;
}
struct Purchase;
struct Settings;

// "购买商品窗口": adds goods to the bill of a table in use or timed out. The table, bill,
// serial, total and start time are those of the visit given when the window opens and stay
// so whatever the floor does meanwhile.
class PurchaseWindow : public QDialog
{
    Q_OBJECT

public:
    // visitChanged runs once the purchase is written and the window has closed.
    PurchaseWindow(QWidget *parent, const SelectedVisit &visit, std::function<void()> visitChanged);
    ~PurchaseWindow() override;

    void PurchaseWindowCreated();
    void LoadPurchaseGoodsList();
    void SearchPurchaseGoods();
    void FillPurchaseGoodsList();
    void SelectPurchaseGoods();
    void RemovePurchaseDetailRow();
    void RecalcPurchaseTotal();
    void LookUpPurchaseMember();
    void ShowPurchaseMember();
    void SettlePurchase();
    void ClosePurchaseWindow();

    // The purchase ticket's text of the goods lines now: the captured serial and start time,
    // the total of this purchase alone.
    QString PurchaseTicket(const Settings &settings) const;

    // 桌号 of the table the window was opened for.
    QString TableNumber() const { return visit.tableNumber; }
    // The goods row double-clicked last in the goods list; its keypad adds it at OK.
    const GoodsPickRow &PickedGoods() const { return pickedGoods; }

private:
    void AddPickedGoods(const GoodsPickRow &goods, const QString &quantity);
    Purchase PurchaseToWrite() const;

    std::unique_ptr<Ui::PurchaseWindow> ui;
    // The visit as the floor gave it when the window opened.
    SelectedVisit visit;
    std::function<void()> visitChanged;
    QVector<GoodsPickRow> goodsForPick; // the rows the goods list shows
    GoodsPickRow pickedGoods;
    SaleGoodsLines goodsLines;
    MemberPane memberPane;
    qint64 newestLineBefore = -1; // the visit's newest goods line when the window opened
    bool settling = false;
    bool settled = false; // written: the window only closes from here on
};

// The floor's double-click on a table in use or timed out: shows the purchase window, not
// modal, for the visit given; while one is open it is brought to the front as it is.
// visitChanged runs once a purchase is written.
void OpenPurchaseWindow(const SelectedVisit &visit, std::function<void()> visitChanged);
