/*
 * Takes the payment for a table being opened. The open-table window hands over its values, and the
 * dialog shows the amount due and the change. A confirmed payment writes the opening sale, prints
 * the tickets and closes the dialog. An open dialog is reused for a later hand-over, and
 * TellOpeningCheckout keeps openTableNow in step with the opener so ConfirmPayment can refuse
 * values changed after the hand-over. While the payment runs, paymentRunning keeps the window from
 * closing; the callbacks come last, visitChanged before the window goes and saleWritten after it.
 */
#include "frontofhouse/CheckoutWindow.h"

#include "ui_CheckoutWindow.h"

#include "data/Booleans.h"
#include "data/DateTimeText.h"
#include "data/NumberText.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/Keypad.h"
#include "frontofhouse/MemberLookup.h"
#include "frontofhouse/OpeningCheckout.h"
#include "frontofhouse/TicketPrinting.h"
#include "platform/Clock.h"
#include "platform/FittedText.h"
#include "platform/MessageBox.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"
#include "sales/SaleWriter.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QRegularExpressionValidator>
#include <QThread>

namespace {
const QString failureTitle = QStringLiteral("失败");
const QString changeCaption = QStringLiteral("找零");
// The largest amount the till takes in one payment.
constexpr double largestAmountReceived = 9999999.99;
} // namespace

void ShowOpeningCheckout(QWidget *openTable, const OpenTableHandOver &handOver,
                         std::function<void()> saleWritten, std::function<void()> visitChanged)
{
    // The reused window keeps the opener and callbacks it was created with; only the handed-over
    // values are replaced.
    if (CheckoutWindow *open = FindOpenWindow<CheckoutWindow>()) {
        BringToFront(open); // already open: bring it forward with the new hand-over
        open->ReceiveHandOver(handOver);
        return;
    }
    CheckoutWindow *window = LoadWindow<CheckoutWindow>(openTable, handOver, std::move(saleWritten),
                                                        std::move(visitChanged));
    window->show();
}

bool OpeningCheckoutShown()
{
    return FindOpenWindow<CheckoutWindow>() != nullptr;
}

void TellOpeningCheckout(const OpenTableHandOver &openTableNow)
{
    // When no checkout window is open, the opener's new values go nowhere.
    if (CheckoutWindow *open = FindOpenWindow<CheckoutWindow>())
        open->SeeOpenTable(openTableNow);
}

CheckoutWindow *CheckoutWindow::Instance()
{
    return FindOpenWindow<CheckoutWindow>();
}

CheckoutWindow::CheckoutWindow(QWidget *openTable, const OpenTableHandOver &handOver,
                               std::function<void()> saleWritten,
                               std::function<void()> visitChanged)
    : QDialog(openTable)
    , ui(std::make_unique<Ui::CheckoutWindow>())
    , openTable(openTable)
    , saleWritten(std::move(saleWritten))
    , visitChanged(std::move(visitChanged))
{
    ui->setupUi(this);
    // The member lookup helpers work on this bundle of the member list and the card, name and
    // points boxes.
    memberPane
        = {ui->超级列表框1, ui->会员卡号_编辑框, ui->会员姓名_编辑框, ui->会员积分_编辑框, {}};
    move(50, 50);
    // Closing frees the dialog, which is why ConfirmPayment copies its callbacks before
    // DestroyWindow.
    setAttribute(Qt::WA_DeleteOnClose);
    RemoveDefaultButtons(this);
    SizeMemberList(ui->超级列表框1);
    ui->日期框1->setDateTime(CurrentDateTime()); // the moment of the opening ticket
    // Allows at most seven whole digits and two decimals, so typing stays within
    // largestAmountReceived; ConfirmPayment still checks the text itself.
    ui->收到->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,7}(\\.\\d{0,2})?")), this));

    connect(ui->收到, &QLineEdit::textChanged, this, &CheckoutWindow::UpdateChange);
    connect(ui->刷卡编辑框, &QLineEdit::textChanged, this, &CheckoutWindow::LookUpCheckoutMember);
    connect(ui->超级列表框1, &QTreeWidget::currentItemChanged, this,
            &CheckoutWindow::ShowCheckoutMember);
    connect(ui->确认收款, &QAbstractButton::clicked, this, &CheckoutWindow::ConfirmPayment);
    const KeypadButtons keypad = FindKeypadButtons(ui->分组框5);
    for (QAbstractButton *digit : keypad.digits)
        connect(digit, &QAbstractButton::clicked, this,
                [this, digit] { CheckoutKeypadDigit(digit); });
    connect(keypad.clear, &QAbstractButton::clicked, this, &CheckoutWindow::CheckoutKeypadClear);

    CheckoutWindowCreated();
    ReceiveHandOver(handOver);
}

CheckoutWindow::~CheckoutWindow() = default;

void CheckoutWindow::CheckoutWindowCreated()
{
    ConnectSharedDatabaseOrTell();
    ui->收到->setFocus();
}

void CheckoutWindow::closeEvent(QCloseEvent *event)
{
    // The payment shows messages and lets events run; the window stays until it is done.
    if (paymentRunning)
        event->ignore();
    else
        event->accept();
}

void CheckoutWindow::reject()
{
    close(); // Esc goes the same way as the close box
}

void CheckoutWindow::ReceiveHandOver(const OpenTableHandOver &values)
{
    // Both are set, so a new hand-over also counts as the opener's current state and clears any
    // earlier mismatch.
    handOver = values;
    openTableNow = values;
    ui->应收->setText(values.amountDue);
    ui->押金->setText(values.deposit);
    ui->流水编号->setText(values.serial);
    ui->成人->setText(values.adults);
    ui->儿童->setText(values.children);
    ui->桌号->setText(values.tableNumber);
    ui->人次->setText(values.diners);
    AmountDueChanged();
}

void CheckoutWindow::SeeOpenTable(const OpenTableHandOver &now)
{
    openTableNow = now;
}

void CheckoutWindow::MirrorAmountDue()
{
    ui->透明标签3->setText(handOver.amountDue);
    FitTextToLabel(ui->透明标签3);
}

void CheckoutWindow::AmountDueChanged()
{
    MirrorAmountDue();
    // A change once shown follows a new amount due (the party changed in the open-table
    // window); before anything was received the label keeps its caption.
    if (ui->找零->text() != changeCaption)
        UpdateChange();
}

void CheckoutWindow::UpdateChange()
{
    // Received minus due: for example, 100 received against 88.5 due gives 11.5.
    ui->找零->setText(
        MoneyToText(TextToNumber(ui->收到->text()) - TextToNumber(handOver.amountDue)));
    FitTextToLabel(ui->找零);
}

void CheckoutWindow::CheckoutKeypadDigit(QAbstractButton *digitButton)
{
    AppendKeypadDigit(ui->收到, digitButton);
}

void CheckoutWindow::CheckoutKeypadClear()
{
    ui->收到->setText(QString());
}

void CheckoutWindow::LookUpCheckoutMember()
{
    LookUpMemberByCard(ui->刷卡编辑框->text(), memberPane);
}

void CheckoutWindow::ShowCheckoutMember()
{
    ShowCurrentMember(memberPane);
}

OpeningSale CheckoutWindow::SaleToWrite() const
{
    // The sale is stamped at the moment of confirmation, while the tickets print the time 日期框1
    // took when the window opened.
    return {handOver, DateTimeText(CurrentDateTime()), CurrentMemberId(memberPane)};
}

void CheckoutWindow::PrintOpeningTickets(const OpeningSale &sale)
{
    if (IsTrueText(currentSettings.autoPrintTicket))
        PrintOpenTableTickets(sale, DateTimeText(ui->日期框1->dateTime()),
                              TextToWhole(currentSettings.ticketCopies));
}

void CheckoutWindow::ConfirmPayment()
{
    // Message boxes and the waits below run pending events; a second press must not start
    // a second payment meanwhile.
    ReentryGuard running(paymentRunning);
    // The guard is false when a payment is already under way, and this press is then dropped.
    if (!running)
        return;

    // numberTolerance lets 9999999.99 pass even when its parsed value lands a hair above the
    // limit.
    if (TextToNumber(ui->收到->text()) > largestAmountReceived + numberTolerance) {
        ShowMessage(QStringLiteral("实收金额不能超过9999999.99元，请核对"), MessageStyle::Error, {},
                    this);
        return;
    }
    // Compared, not subtracted: whole parts of any size never overflow here.
    const qint64 received = TextToWhole(ui->收到->text());
    const qint64 due = TextToWhole(handOver.amountDue);
    if (received < due) {
        ShowMessage(QStringLiteral("实收金额不符小于应收款项请核对"), MessageStyle::Error, {},
                    this);
        return;
    }
    if (ui->收到->text().isEmpty()) {
        ShowMessage(QStringLiteral("请确认您收款了吗"), 0, QStringLiteral("请确认您收款了吗"),
                    this);
        ui->收到->setFocus();
        return;
    }
    if (!openTable) {
        ShowMessage(QStringLiteral("开台窗口已经关闭，无法收款"), MessageStyle::Error, failureTitle,
                    this);
        return;
    }
    // openTableNow follows the opener through TellOpeningCheckout, so any difference means the
    // amount shown here may no longer match the opener.
    if (openTableNow != handOver) {
        ShowMessage(QStringLiteral("开台窗口的内容在确认结算之后有了改动，\r\n"
                                   "请在开台窗口再按一次“确 认 结 算”"),
                    MessageStyle::Warning, {}, this);
        return;
    }
    if (handOver.serial.isEmpty()) {
        ShowMessage(QStringLiteral("流水编号不能为空"), MessageStyle::Error, failureTitle, this);
        return;
    }

    const OpeningSale sale = SaleToWrite();
    // Every refusal returns with the window still open, so the operator can correct the opener and
    // press again; only Written carries on.
    switch (WriteOpeningSale(sharedDatabase.结算数据库连接, sale)) {
    case SaleWriteResult::Written:
        break;
    case SaleWriteResult::TableNotFree:
        ShowMessage(
            QStringLiteral("该桌台已不是空台或预留状态，无法开台\r\n请关闭窗口后重新选择桌台"),
            MessageStyle::Error, failureTitle, this);
        return;
    case SaleWriteResult::SerialTaken:
        ShowMessage(QStringLiteral("流水编号") + sale.serial
                        + QStringLiteral("已经有账单使用，请在开台窗口更换流水编号"),
                    MessageStyle::Error, failureTitle, this);
        return;
    case SaleWriteResult::Failed:
        ShowMessage(QStringLiteral("开台失败"), MessageStyle::Error, failureTitle, this);
        return;
    }

    ShowMessage(QStringLiteral("开台成功"), MessageStyle::Information, QStringLiteral("开台成功"),
                this);
    PrintOpeningTickets(sale);
    for (int wait = 0; wait < 2; ++wait) { // let repaints and clicks run
        QThread::msleep(50);
        QCoreApplication::processEvents();
    }
    // Copies: the callbacks may close the windows.
    const std::function<void()> floorReload = visitChanged;
    const std::function<void()> openerClose = saleWritten;
    if (floorReload)
        floorReload();
    // DestroyWindow may free this dialog, so only the local copies are used after it, and the
    // opener's callback runs last.
    DestroyWindow(this);
    if (openerClose)
        openerClose();
}
