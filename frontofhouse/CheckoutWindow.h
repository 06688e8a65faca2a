#pragma once

#include "sales/DetailLine.h"
#include "sales/OpenTableHandOver.h"

#include <QDialog>
#include <QPointer>
#include <QVector>
#include <memory>

namespace Ui {
class CheckoutWindow;
}
class QAbstractButton;
class OpenTableWindow;
struct OpeningSale;
struct MemberPane;
struct PosTicket;

// "【结算窗口】": takes the payment when a table is opened. The open-table window hands it
// the visit's amounts; the payment writes the table, member, stock, bill and goods lines
// in one go, prints the opening tickets and closes both windows.
class CheckoutWindow : public QDialog
{
    Q_OBJECT

public:
    // Shows the window, not modal, above the open-table window; it exists at most once.
    static CheckoutWindow *Load(OpenTableWindow *openTable);
    static CheckoutWindow *Instance();
    explicit CheckoutWindow(OpenTableWindow *openTable);
    ~CheckoutWindow() override;

    // Writes the hand-over fields in the order 应收, 押金, 流水编号, 成人, 儿童, 桌号, 人次 and
    // keeps the goods lines handed over.
    void ReceiveHandOver(const OpenTableHandOver &values);

    void CheckoutWindowCreated();
    void AmountDueChanged();
    void MirrorAmountDue();
    void UpdateChange();
    void LookUpCheckoutMember();
    void FillCheckoutMemberList();
    void ShowCheckoutMember();
    void ConfirmPayment();
    void CheckoutKeypadDigit(QAbstractButton *digitButton);
    void CheckoutKeypadClear();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    MemberPane MemberPaneOfWindow() const;
    OpenTableHandOver HandOverHeld() const;
    OpeningSale SaleToWrite() const;
    PosTicket OpeningTicket(const OpeningSale &sale) const;
    void PrintOpeningTickets(const OpeningSale &sale);

    std::unique_ptr<Ui::CheckoutWindow> ui;
    QPointer<OpenTableWindow> openTable;
    QVector<DetailLine> handedOverLines;
    bool paymentRunning = false;
};
