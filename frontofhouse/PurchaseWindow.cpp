/*
 * Adds goods to the bill of a visit captured when the window opens. Creation connects the shared
 * database, records the visit's newest goods line, shows the visit's total and loads the goods
 * list. Double-clicking a goods row opens the purchase keypad, which calls back into
 * AddPickedGoods; double-clicking a detail row removes that line, and both changes redraw the
 * lines and the drinks total. A card swipe looks up a member for the purchase. SettlePurchase
 * checks the input, writes a Purchase built from the captured visit, may print, closes the window
 * and only then calls visitChanged; OpenPurchaseWindow keeps the window single.
 */
#include "frontofhouse/PurchaseWindow.h"

#include "ui_PurchaseWindow.h"

#include "data/Booleans.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/DetailList.h"
#include "frontofhouse/GoodsPickList.h"
#include "frontofhouse/QuantityKeypad.h"
#include "frontofhouse/SalesWindowOwner.h"
#include "frontofhouse/TableTitle.h"
#include "frontofhouse/TicketPrinting.h"
#include "platform/FittedText.h"
#include "platform/MessageBox.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"
#include "sales/PosTicket.h"
#include "sales/PurchaseWriter.h"
#include "sales/SalesQueries.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QThread>

namespace {

const QString noticeTitle = QStringLiteral("提示信息！");

} // namespace

PurchaseWindow::PurchaseWindow(QWidget *parent, const SelectedVisit &visit,
                               std::function<void()> visitChanged)
    : QDialog(parent)
    , ui(std::make_unique<Ui::PurchaseWindow>())
    , visit(visit)
    , visitChanged(std::move(visitChanged))
{
    ui->setupUi(this);
    // The member helpers work through memberPane, so it is filled before any connection below can
    // reach LookUpPurchaseMember or ShowPurchaseMember.
    memberPane
        = {ui->超级列表框1, ui->会员卡号_编辑框, ui->会员姓名_编辑框, ui->会员积分_编辑框, {}};
    move(50, 50);
    RemoveDefaultButtons(this);
    // Goods go to this table's bill: the title says which one.
    setWindowTitle(TitleNamingTable(windowTitle(), visit.tableNumber));
    // Up to seven digits, then an optional dot with at most two decimals (1234567.89 passes). An
    // empty box also passes and is refused at settle.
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

    // Runs once the widgets are set up and every signal is connected.
    PurchaseWindowCreated();
}

PurchaseWindow::~PurchaseWindow() = default;

void PurchaseWindow::PurchaseWindowCreated()
{
    ConnectSharedDatabaseOrTell();
    // The visit's goods lines as this purchase finds them: it is written on top of them once.
    newestLineBefore = NewestGoodsLineOfVisit(sharedDatabase.数据库连接1, visit.serial);
    // The total the visit had when it was captured; it is not read again here.
    ui->传递消费->setText(visit.total);
    FitTextToLabel(ui->传递消费);
    ui->编辑框1->setFocus();
    LoadPurchaseGoodsList();
}

void PurchaseWindow::LoadPurchaseGoodsList()
{
    goodsForPick = ReadGoodsForPick(sharedDatabase.数据库连接1, {});
    FillPurchaseGoodsList();
}

// Runs on every edit of the search box, and each run reads the goods again from the database.
void PurchaseWindow::SearchPurchaseGoods()
{
    goodsForPick = ReadGoodsForPick(sharedDatabase.数据库连接1, ui->编辑框6->text());
    FillPurchaseGoodsList();
}

void PurchaseWindow::FillPurchaseGoodsList()
{
    ShowGoodsPickList(ui->商品列表, goodsForPick);
}

void PurchaseWindow::SelectPurchaseGoods()
{
    // PickGoodsRow fills pickedGoods from the double-clicked row; when it declines, no keypad
    // opens.
    if (!PickGoodsRow(ui->商品列表, goodsForPick, pickedGoods, this))
        return;
    // The keypad may outlive this window, so its callbacks hold a QPointer and give empty lines,
    // an empty row or do nothing once the window is gone.
    QPointer<PurchaseWindow> self(this);
    PurchaseKeypad::Load(this,
                         {this, [self] { return self ? self->goodsLines : SaleGoodsLines(); },
                          [self] { return self ? self->pickedGoods : GoodsPickRow(); },
                          [self](const GoodsPickRow &goods, const QString &quantity) {
                              if (self)
                                  self->AddPickedGoods(goods, quantity);
                          }});
}

void PurchaseWindow::AddPickedGoods(const GoodsPickRow &goods, const QString &quantity)
{
    goodsLines.Add(goods, quantity);
    ShowDetailLines(ui->商品明细表, goodsLines);
    RecalcPurchaseTotal();
}

void PurchaseWindow::RemovePurchaseDetailRow()
{
    // The detail list's current row is the index into goodsLines; this holds because every change
    // redraws the list from goodsLines.
    goodsLines.RemoveAt(CurrentDetailRow(ui->商品明细表));
    ShowDetailLines(ui->商品明细表, goodsLines);
    RecalcPurchaseTotal();
}

void PurchaseWindow::RecalcPurchaseTotal()
{
    // The drinks label shows only this purchase's goods; the visit's earlier total stays in 传递消费.
    ui->酒水->setText(goodsLines.TotalText());
    FitTextToLabel(ui->酒水);
}

void PurchaseWindow::LookUpPurchaseMember()
{
    LookUpMemberByCard(ui->刷卡编辑框->text(), memberPane);
}

void PurchaseWindow::ShowPurchaseMember()
{
    ShowCurrentMember(memberPane);
}

// Every identifier comes from the visit captured at creation, so the floor's current selection
// cannot move the goods to another bill; newestLineBefore goes as it was read at creation.
Purchase PurchaseWindow::PurchaseToWrite() const
{
    Purchase purchase;
    purchase.tableId = visit.tableId;
    purchase.billId = visit.billId;
    purchase.serial = visit.serial;
    purchase.goodsTotal = goodsLines.TotalText();
    purchase.memberId = CurrentMemberId(memberPane);
    purchase.lines = goodsLines.Lines();
    purchase.newestLineBefore = newestLineBefore;
    return purchase;
}

QString PurchaseWindow::PurchaseTicket(const Settings &settings) const
{
    // The ticket date is the visit's start.
    return PurchaseTicketText(PurchaseToWrite(), visit.start, settings);
}

void PurchaseWindow::SettlePurchase()
{
    std::function<void()> written; // what runs once the window has closed
    {
        // Message boxes and the waits below run pending events, and the window lives on hidden
        // until it is deleted: no press or key may settle it again meanwhile or afterwards.
        ReentryGuard guard(settling);
        // guard is false when SettlePurchase is already running further up the stack, and settled
        // stays true after a success, so either case returns at once.
        if (!guard || settled)
            return;
        if (goodsLines.IsEmpty()) {
            ShowMessage(QStringLiteral("亲您没有添加商品噢"), MessageStyle::Information,
                        noticeTitle, this);
            return;
        }
        // Only the presence of a received amount is checked; its value is not compared with the
        // total here.
        if (ui->编辑框1->text().isEmpty()) {
            ShowMessage(QStringLiteral("亲您没有收款噢"), MessageStyle::Information, noticeTitle,
                        this);
            return;
        }

        const Purchase purchase = PurchaseToWrite();
        // Every failure returns with the window still open and not settled, so the cashier can try
        // again or close it.
        const PurchaseWriteOutcome outcome = WritePurchase(sharedDatabase.数据库连接1, purchase);
        switch (outcome.result) {
        case PurchaseWriteResult::Written:
            break;
        case PurchaseWriteResult::VisitEnded:
            ShowMessage(QStringLiteral("该桌台的本次消费已经结束（已清台或换台），无法购买\r\n"
                                       "请关闭窗口后重新选择桌台"),
                        MessageStyle::Error, QStringLiteral("购买失败"), this);
            return;
        case PurchaseWriteResult::AlreadyWritten:
        case PurchaseWriteResult::Failed:
            ShowMessage(QStringLiteral("购买失败"), 0, {}, this);
            return;
        }
        // Set before the next message box, whose event loop could otherwise let a press start a
        // second write.
        settled = true;
        ui->按钮1->setEnabled(false);

        ShowMessage(QStringLiteral("购买成功"), 0, {}, this);
        // Reads this window: before it closes. The ticket prints off the UI thread; the
        // purchase is stored whatever the printer does.
        if (IsTrueText(currentSettings.autoPrintTicket))
            PrintPurchaseTicket(purchase, visit.start);
        // Copied out because visitChanged is a member and goes with the window.
        written = visitChanged;
    }
    ClosePurchaseWindow();
    // The window may be gone from here on: only the copy is used.
    for (int wait = 0; wait < 2; ++wait) { // let repaints and clicks run
        // Two rounds of a 50 ms sleep and event processing, about 100 ms, before the floor
        // reloads.
        QThread::msleep(50);
        QCoreApplication::processEvents();
    }
    // written stays empty on every early return, and when the visitChanged given was empty.
    if (written)
        written();
}

void PurchaseWindow::ClosePurchaseWindow()
{
    DestroyWindow(this);
}

void OpenPurchaseWindow(const SelectedVisit &visit, std::function<void()> visitChanged)
{
    // A second request, even for the same table, brings the open window forward and keeps the
    // visit it captured; only a different table gets a message first.
    if (PurchaseWindow *open = FindOpenWindow<PurchaseWindow>()) {
        // Already running for a visit: finish or close that one first. Goods meant for
        // another table must not land on the open window's bill unnoticed.
        if (open->TableNumber() != visit.tableNumber) {
            ShowMessage(QStringLiteral("购买窗口已为") + open->TableNumber()
                            + QStringLiteral("号桌打开，请先完成或关闭它"),
                        MessageStyle::Information, {}, open);
        }
        BringToFront(open);
        return;
    }
    // Not modal: the floor stays usable beside it, the window keeps the visit it captured.
    LoadWindow<PurchaseWindow>(SalesWindowOwner(), visit, std::move(visitChanged))->show();
}
