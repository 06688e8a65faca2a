#pragma once

#include "sales/OpenTableHandOver.h"
#include "sales/OpeningParty.h"
#include "sales/SaleGoodsLines.h"
#include "sales/SelectedVisit.h"

#include <QDialog>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace Ui {
class OpenTableWindow;
}

// "开台窗口": opens a vacant or reserved table for a party. It proposes the serial, takes
// the adults, children and goods, shows the totals and hands them to the checkout; it
// writes nothing itself.
class OpenTableWindow : public QDialog
{
    Q_OBJECT

public:
    // Shows the window, not modal, for the table given; it exists at most once, so a second
    // load brings the open one to the front and keeps its table. visitChanged goes to the
    // checkout, which calls it once the sale is written.
    static OpenTableWindow *Load(const SelectedVisit &table, std::function<void()> visitChanged);
    static OpenTableWindow *Instance();
    OpenTableWindow(QWidget *parent, const SelectedVisit &table,
                    std::function<void()> visitChanged);
    ~OpenTableWindow() override;

    void OpenTableWindowCreated();
    void NextBillSerialNumber();
    void LoadOpenTableGoodsList();
    void SearchOpenTableGoods();
    void FillOpenTableGoodsList();
    void SelectOpenTableGoods();
    void RemoveOpenTableDetailRow();
    void OpenTableAdultsChanged();
    void OpenTableChildrenChanged();
    // Shows the party's counts and amounts and tells an open checkout what they are now.
    void ShowOpenTableAmounts();
    void ConfirmOpenTable();

    // 桌台.编号 of the table this window opens, as given when it was loaded.
    QString TableId() const { return tableId; }
    // What the window would hand to the checkout now.
    OpenTableHandOver HandOver() const;
    // The goods row double-clicked last in the goods list; its keypad adds it at OK.
    const GoodsPickRow &PickedGoods() const { return pickedGoods; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool RefuseCloseWhileCheckoutOpen();
    void AddPickedGoods(const GoodsPickRow &goods, const QString &quantity);
    void TellCheckout();

    std::unique_ptr<Ui::OpenTableWindow> ui;
    QString tableId;
    QString tableNumber;
    std::function<void()> visitChanged;
    QVector<GoodsPickRow> goodsForPick; // the rows the goods list shows
    GoodsPickRow pickedGoods;
    OpeningParty party; // the counts, goods and amounts the window shows
};

// The floor's double-click on a vacant or reserved table; visitChanged runs once the sale of
// the opening is written.
OpenTableWindow *OpenOpenTableWindow(const SelectedVisit &table,
                                     std::function<void()> visitChanged);
