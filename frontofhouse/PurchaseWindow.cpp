#include "frontofhouse/PurchaseWindow.h"

#include "ui_PurchaseWindow.h"

#include "data/Booleans.h"
#include "data/FloorSelection.h"
#include "data/NumberText.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/DetailList.h"
#include "frontofhouse/GoodsPickList.h"
#include "frontofhouse/MainWindow.h"
#include "frontofhouse/MemberLookup.h"
#include "frontofhouse/PickedGoods.h"
#include "frontofhouse/QuantityKeypad.h"
#include "frontofhouse/TableTitle.h"
#include "frontofhouse/TicketPrinting.h"
#include "platform/FittedText.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"
#include "sales/PurchaseWriter.h"
#include "sales/SelectedVisit.h"

#include <QCoreApplication>
#include <QRegularExpressionValidator>
#include <QThread>

QString purchaseNewBillTotal;

namespace {

const QString noticeTitle = QStringLiteral("提示信息！");

// What the main window is told once the purchase is written and the window has closed.
struct WrittenPurchase
{
    QPointer<MainWindow> mainWindow;
    QString serial;
    QString newBillTotal;
};

void ShowPurchaseOnMainWindow(const WrittenPurchase &written)
{
    MainWindow *mainWindow = written.mainWindow;
    if (!mainWindow)
        return;
    // The panel may show another table by now; the total belongs to this visit only.
    mainWindow->ShowBillTotalOf(written.serial, written.newBillTotal);
    for (int wait = 0; wait < 2; ++wait) { // let repaints and clicks run
        QThread::msleep(50);
        QCoreApplication::processEvents();
    }
    if (!written.mainWindow)
        return;
    written.mainWindow->ReloadSeatList();
    written.mainWindow->LoadBillOfSerial();
    written.mainWindow->ShowSelectedTableAgain();
}

} // namespace

PurchaseWindow::PurchaseWindow(MainWindow &mainWindow)
    : QDialog(&mainWindow)
    , ui(std::make_unique<Ui::PurchaseWindow>())
    , mainWindow(&mainWindow)
    , tableId(floorSelection.selectedTableId)
    , billId(floorSelection.selectedBillId)
    , billTotal(floorSelection.selectedBillTotal)
    , billSerial(floorSelection.selectedBillSerial)
    , startTime(mainWindow.CurrentVisit().start)
    , tableNumber(mainWindow.CurrentVisit().tableNumber)
{
    ui->setupUi(this);
    move(50, 50);
    RemoveDefaultButtons(this);
    // Goods go to this table's bill: the title says which one.
    setWindowTitle(TitleNamingTable(windowTitle(), tableNumber));
    ui->编辑框1->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,7}(\\.\\d{0,2})?")), this));

    ui->商品明细表->setColumnWidth(1, 120);
    ui->商品明细表->setColumnWidth(2, 50);
    ui->商品明细表->setColumnWidth(3, 50);
    ui->商品明细表->setColumnWidth(4, 40);
    ui->商品明细表->setColumnHidden(0, true);
    ui->商品明细表->setColumnHidden(5, true);
    ui->商品列表->setColumnWidth(1, 120);
    for (int column : {2, 3, 4})
        ui->商品列表->setColumnWidth(column, 50);
    for (int column : {0, 5, 6})
        ui->商品列表->setColumnHidden(column, true);
    SizeMemberList(ui->超级列表框1);

    connect(ui->编辑框6, &QLineEdit::textChanged, this, &PurchaseWindow::SearchPurchaseGoods);
    connect(ui->商品列表, &QTreeWidget::itemDoubleClicked, this,
            &PurchaseWindow::SelectPurchaseGoods);
    connect(ui->商品明细表, &QTreeWidget::itemDoubleClicked, this,
            &PurchaseWindow::RemovePurchaseDetailRow);
    connect(ui->刷卡编辑框, &QLineEdit::textChanged, this, &PurchaseWindow::LookUpPurchaseMember);
    connect(ui->超级列表框1, &QTreeWidget::currentItemChanged, this,
            &PurchaseWindow::ShowPurchaseMember);
    connect(ui->按钮1, &QAbstractButton::clicked, this, &PurchaseWindow::SettlePurchase);

    PurchaseWindowCreated();
}

PurchaseWindow::~PurchaseWindow() = default;

void PurchaseWindow::PurchaseWindowCreated()
{
    if (!ConnectSharedDatabase())
        ShowMessage(QStringLiteral("数据库连接失败"), MessageStyle::Error);
    ui->传递消费->setText(billTotal);
    FitTextToLabel(ui->传递消费);
    ui->编辑框1->setFocus();
    LoadPurchaseGoodsList();
}

void PurchaseWindow::LoadPurchaseGoodsList()
{
    OpenGoodsRows({});
    FillPurchaseGoodsList();
}

void PurchaseWindow::SearchPurchaseGoods()
{
    OpenGoodsRows(ui->编辑框6->text());
    FillPurchaseGoodsList();
}

void PurchaseWindow::FillPurchaseGoodsList()
{
    FillGoodsPickList(ui->商品列表);
}

void PurchaseWindow::SelectPurchaseGoods()
{
    if (!PickGoodsRow(ui->商品列表, purchasePickedGoods, this))
        return;
    QPointer<PurchaseWindow> self(this);
    PurchaseKeypad::Load(this, {ui->商品明细表, [self] {
                                    if (self)
                                        self->RecalcPurchaseTotal();
                                }});
}

void PurchaseWindow::RemovePurchaseDetailRow()
{
    delete ui->商品明细表->currentItem();
    RecalcPurchaseTotal();
}

void PurchaseWindow::RecalcPurchaseTotal()
{
    ui->酒水->setText(DetailListGoodsTotalText(ui->商品明细表));
    FitTextToLabel(ui->酒水);
}

void PurchaseWindow::LookUpPurchaseMember()
{
    LookUpMemberByCard(ui->刷卡编辑框->text(), MemberPaneOfWindow());
}

void PurchaseWindow::FillPurchaseMemberList()
{
    FillMemberList(MemberPaneOfWindow());
}

void PurchaseWindow::ShowPurchaseMember()
{
    ShowCurrentMember(MemberPaneOfWindow());
}

MemberPane PurchaseWindow::MemberPaneOfWindow() const
{
    return {ui->超级列表框1, ui->会员卡号_编辑框, ui->会员姓名_编辑框, ui->会员积分_编辑框};
}

Purchase PurchaseWindow::PurchaseToWrite() const
{
    const QTreeWidgetItem *member = ui->超级列表框1->currentItem();
    Purchase purchase;
    purchase.tableId = tableId;
    purchase.billId = billId;
    purchase.serial = billSerial;
    purchase.goodsTotal = ui->酒水->text();
    purchase.memberId = member ? member->text(0) : QString();
    purchase.lines = ReadDetailLines(ui->商品明细表);
    return purchase;
}

PosTicket PurchaseWindow::PurchaseTicket() const
{
    PosTicket ticket;
    ticket.serial = billSerial;
    ticket.date = startTime;
    ticket.total = ui->酒水->text();
    ticket.goods = TicketGoodsLines(*ui->商品明细表->model());
    return ticket;
}

void PurchaseWindow::SettlePurchase()
{
    WrittenPurchase written;
    {
        // Message boxes run pending events; a second press must not settle twice meanwhile.
        ReentryGuard guard(settling);
        if (!guard)
            return;
        if (ui->商品明细表->topLevelItemCount() == 0) {
            ShowMessage(QStringLiteral("亲您没有添加商品噢"), MessageStyle::Information,
                        noticeTitle, this);
            return;
        }
        if (ui->编辑框1->text().isEmpty()) {
            ShowMessage(QStringLiteral("亲您没有收款噢"), MessageStyle::Information, noticeTitle,
                        this);
            return;
        }

        const PurchaseWriteOutcome outcome
            = WritePurchase(sharedDatabase.数据库连接1, PurchaseToWrite());
        switch (outcome.result) {
        case PurchaseWriteResult::Written:
            break;
        case PurchaseWriteResult::VisitEnded:
            ShowMessage(QStringLiteral("该桌台的本次消费已经结束（已清台或换台），无法购买\r\n"
                                       "请关闭窗口后重新选择桌台"),
                        MessageStyle::Error, QStringLiteral("购买失败"), this);
            return;
        case PurchaseWriteResult::Failed:
            ShowMessage(QStringLiteral("购买失败"), 0, {}, this);
            return;
        }

        purchaseNewBillTotal = outcome.newBillTotal;
        ShowMessage(QStringLiteral("购买成功"), 0, {}, this);
        // Reads this window: before it closes. The purchase is stored whatever the printer does.
        if (IsTrueText(currentSettings.autoPrintTicket) && !PrintPurchaseTicket(PurchaseTicket()))
            ShowTicketNotPrinted(this);
        written = {mainWindow, billSerial, outcome.newBillTotal};
    }
    ClosePurchaseWindow();
    // The window may be gone from here on: only the copies are used.
    ShowPurchaseOnMainWindow(written);
}

void PurchaseWindow::ClosePurchaseWindow()
{
    DestroyWindow(this);
}

void OpenPurchaseWindow(MainWindow &mainWindow)
{
    if (PurchaseWindow *open = FindOpenWindow<PurchaseWindow>()) {
        // Already running for a visit: finish or close that one first. Goods meant for
        // another table must not land on the open window's bill unnoticed.
        if (open->TableNumber() != mainWindow.CurrentVisit().tableNumber) {
            ShowMessage(QStringLiteral("购买窗口已为") + open->TableNumber()
                            + QStringLiteral("号桌打开，请先完成或关闭它"),
                        MessageStyle::Information, {}, open);
        }
        open->raise();
        open->activateWindow();
        return;
    }
    // Not modal: the floor stays usable beside it, the window keeps the visit it captured.
    LoadWindow<PurchaseWindow>(mainWindow)->show();
}
