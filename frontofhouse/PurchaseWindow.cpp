#include "frontofhouse/PurchaseWindow.h"

#include "ui_MainWindow.h"
#include "ui_PurchaseWindow.h"

#include "data/Booleans.h"
#include "data/FloorSelection.h"
#include "data/NumberText.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/DetailList.h"
#include "frontofhouse/LiteralLike.h"
#include "frontofhouse/MainWindow.h"
#include "frontofhouse/PickedGoods.h"
#include "frontofhouse/PosTicket.h"
#include "frontofhouse/PurchaseKeypad.h"
#include "frontofhouse/PurchaseWriter.h"
#include "platform/DatabaseUnits.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

#include <QCoreApplication>
#include <QThread>

QString purchaseMemberSpending;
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
    if (mainWindow->ui->流水->text() == written.serial)
        mainWindow->ui->合计金额->setText(written.newBillTotal);
    for (int wait = 0; wait < 2; ++wait) { // let repaints and clicks run
        QThread::msleep(50);
        QCoreApplication::processEvents();
    }
    if (!written.mainWindow)
        return;
    written.mainWindow->ReloadSeatList();
    written.mainWindow->LoadBillOfSerial();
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
    , startTime(mainWindow.ui->开始时间->text())
{
    ui->setupUi(this);
    RemoveDefaultButtons(this);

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
    for (int column = 0; column < 6; ++column)
        ui->超级列表框1->setColumnWidth(column, 50);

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
    OpenDatabaseConnections();
    ui->传递消费->setText(billTotal);
    ui->编辑框1->setFocus();
    LoadPurchaseGoodsList();
}

void PurchaseWindow::LoadPurchaseGoodsList()
{
    sharedDatabase.记录集1.Open(QStringLiteral(" 商品"));
    FillPurchaseGoodsList();
}

void PurchaseWindow::SearchPurchaseGoods()
{
    const QString text = ui->编辑框6->text();
    if (text.isEmpty()) {
        LoadPurchaseGoodsList(); // every row, also those without 拼音
        return;
    }
    // The text is taken literally: "%" and "_" typed match only themselves.
    sharedDatabase.记录集1.Open(
        QStringLiteral("SELECT * FROM 商品 WHERE 拼音 LIKE ? ESCAPE '\\' ORDER BY 编号"),
        {ContainsLikePattern(text)});
    FillPurchaseGoodsList();
}

void PurchaseWindow::FillPurchaseGoodsList()
{
    Recordset &goods = sharedDatabase.记录集1;
    ui->商品列表->clear();
    goods.First();
    while (!goods.EndOfData()) {
        auto *row = new QTreeWidgetItem(ui->商品列表);
        int cell = 0;
        for (const char *column :
             {"编号", "商品名称", "商品价格", "数量", "单位", "提供商姓名", "提供商电话"})
            row->setText(cell++, goods.ReadText(QString::fromUtf8(column)));
        goods.Next();
    }
    goods.Close();
}

void PurchaseWindow::SelectPurchaseGoods()
{
    const QTreeWidgetItem *row = ui->商品列表->currentItem();
    if (!row)
        return;
    PickedGoods &goods = purchasePickedGoods;
    goods = {row->text(0), row->text(1), row->text(2), row->text(3),
             row->text(4), row->text(5), row->text(6)};
    if (TextToWhole(goods.stockQuantity) == 0) {
        ShowMessage(goods.goodsName + QStringLiteral("库存不足现在剩余0件\r\n请联系提供商进货\r\n")
                        + goods.supplierName + QStringLiteral("：") + goods.supplierPhone,
                    MessageStyle::Information, QStringLiteral("库存不足"), this);
        return;
    }
    if (row->text(1).isEmpty()) {
        ShowMessage(QStringLiteral("亲没有选择商品噢"), MessageStyle::Information, {}, this);
        return;
    }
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
    ui->酒水->setText(SingleToText(DetailListGoodsTotal(ui->商品明细表)));
}

void PurchaseWindow::LookUpPurchaseMember()
{
    const QString card = ui->刷卡编辑框->text();
    if (card.isEmpty()) { // an empty card is nobody's
        ui->超级列表框1->clear();
        ShowPurchaseMember();
        return;
    }
    Recordset &members = sharedDatabase.会员记录集;
    // The card is taken literally: wildcards typed or swiped match only themselves.
    if (members.Open(QStringLiteral("SELECT * FROM 会员 WHERE 卡号 LIKE ? ESCAPE '\\' ORDER BY id"),
                     {EscapeLikeText(card)})) {
        FillPurchaseMemberList();
        ui->超级列表框1->setCurrentItem(ui->超级列表框1->topLevelItem(0));
        ShowPurchaseMember();
    }
    members.Close();
}

void PurchaseWindow::FillPurchaseMemberList()
{
    Recordset &members = sharedDatabase.会员记录集;
    ui->超级列表框1->clear();
    members.First();
    while (!members.EndOfData()) {
        auto *row = new QTreeWidgetItem(ui->超级列表框1);
        int cell = 0;
        for (const char *column : {"id", "卡号", "姓名", "消费积分", "消费次数", "消费金额"})
            row->setText(cell++, members.ReadText(QString::fromUtf8(column)));
        purchaseMemberSpending = row->text(5);
        members.Next();
    }
    members.Close();
}

void PurchaseWindow::ShowPurchaseMember()
{
    const QTreeWidgetItem *row = ui->超级列表框1->currentItem();
    ui->会员卡号_编辑框->setText(row ? row->text(1) : QString());
    ui->会员姓名_编辑框->setText(row ? row->text(2) : QString());
    ui->会员积分_编辑框->setText(row ? row->text(3) : QString());
    purchaseMemberSpending = row ? row->text(5) : QString();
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
        if (IsTrueText(currentSettings.autoPrintTicket))
            PrintPurchaseTicket(PurchaseTicket()); // reads this window: before it closes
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
        open->raise(); // already running for a visit: finish or close that one first
        open->activateWindow();
        return;
    }
    QPointer<PurchaseWindow> window = LoadWindow<PurchaseWindow>(mainWindow);
    RunModal(window);
    if (window) // a modal run ends with the window closed
        DestroyWindow(window);
}
