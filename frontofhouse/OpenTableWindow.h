#pragma once

#include "sales/OpenTableHandOver.h"

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class OpenTableWindow;
}
class QTreeWidget;
class CheckoutWindow;

// "开台窗口": opens a vacant or reserved table for a party. It proposes the serial, takes
// the adults, children and goods, shows the totals and hands them to the checkout; it
// writes nothing itself.
class OpenTableWindow : public QDialog
{
    Q_OBJECT

public:
    // Shows the window, not modal, for the table selected on the floor now; it exists at
    // most once, so a second load brings the open one to the front and keeps its table.
    static OpenTableWindow *Load(const QString &tableNumber);
    static OpenTableWindow *Instance();
    explicit OpenTableWindow(QWidget *parent = nullptr);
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
    void AdultSubtotalChanged();
    void ChildSubtotalChanged();
    void RecalcOpenTableTotals();
    void ConfirmOpenTable();

    // 桌台.编号 of the table this window opens, taken from the floor when it was loaded.
    QString TableId() const { return tableId; }
    OpenTableHandOver HandOver() const;
    QTreeWidget *DetailListView() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool RefuseCloseWhileCheckoutOpen();

    std::unique_ptr<Ui::OpenTableWindow> ui;
    QString tableId;
    QString openTableAdultPrice;
    QString openTableChildPrice;
    QString openTableDepositRate;
};

// The floor's double-click on a vacant or reserved table.
OpenTableWindow *OpenOpenTableWindow(const QString &tableNumber);
