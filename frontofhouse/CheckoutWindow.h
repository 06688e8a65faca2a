#pragma once

#include "frontofhouse/MemberLookup.h"
#include "sales/OpenTableHandOver.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

namespace Ui {
class CheckoutWindow;
}
class QAbstractButton;
struct OpeningSale;

// "【结算窗口】": takes the payment when a table is opened. The open-table window hands it
// the visit's amounts and goods lines as one value (frontofhouse/OpeningCheckout.h); the
// payment writes the table, member, stock, bill and goods lines in one go, prints the
// opening tickets, tells the floor and its opener, and closes.
class CheckoutWindow : public QDialog
{
    Q_OBJECT

public:
    static CheckoutWindow *Instance();
    // Over the open-table window; saleWritten and visitChanged as ShowOpeningCheckout says.
    CheckoutWindow(QWidget *openTable, const OpenTableHandOver &handOver,
                   std::function<void()> saleWritten, std::function<void()> visitChanged);
    ~CheckoutWindow() override;

    // Shows the hand-over (应收, 押金, 流水编号, 成人, 儿童, 桌号, 人次) and keeps it, goods
    // lines included, as the sale to write.
    void ReceiveHandOver(const OpenTableHandOver &values);
    // What the open-table window holds now; a payment is refused while it differs from the
    // hand-over.
    void SeeOpenTable(const OpenTableHandOver &openTableNow);

    void CheckoutWindowCreated();
    void AmountDueChanged();
    void MirrorAmountDue();
    void UpdateChange();
    void LookUpCheckoutMember();
    void ShowCheckoutMember();
    void ConfirmPayment();
    void CheckoutKeypadDigit(QAbstractButton *digitButton);
    void CheckoutKeypadClear();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    OpeningSale SaleToWrite() const;
    void PrintOpeningTickets(const OpeningSale &sale);

    std::unique_ptr<Ui::CheckoutWindow> ui;
    QPointer<QWidget> openTable; // only to know whether it is still there
    OpenTableHandOver handOver;
    OpenTableHandOver openTableNow;
    std::function<void()> saleWritten;
    std::function<void()> visitChanged;
    MemberPane memberPane;
    bool paymentRunning = false;
};
