/*
 * Opens a table: prices read at creation seed an OpeningParty, the cashier types adult and child
 * counts and picks goods through the quantity keypad, and the amounts are redrawn from the party
 * after every change. The party holds all counts and goods lines; the widgets only display it.
 * HandOver packs party, table and serial for the opening checkout, which is told of each change;
 * confirming shows the checkout, which destroys this window once the sale is written, and closing
 * is refused while it is open.
 */
#include "frontofhouse/OpenTableWindow.h"

#include "ui_OpenTableWindow.h"

#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/DetailList.h"
#include "frontofhouse/GoodsPickList.h"
#include "frontofhouse/GoodsPicture.h"
#include "frontofhouse/OpeningCheckout.h"
#include "frontofhouse/QuantityKeypad.h"
#include "frontofhouse/SalesWindowOwner.h"
#include "platform/Clock.h"
#include "platform/FittedText.h"
#include "platform/MessageBox.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"
#include "sales/BillSerialNumber.h"
#include "sales/SalesQueries.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace {

QValidator *DigitsOnly(QObject *parent)
{
    // The pattern must match the whole text, so any run of digits passes and the empty box stays
    // acceptable while typing.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), parent);
}

// Diner counts: at most four digits.
QValidator *DinerCountDigits(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), parent);
}

} // namespace

OpenTableWindow *OpenTableWindow::Load(const SelectedVisit &table,
                                       std::function<void()> visitChanged)
{
    // At most one open-table window exists: a second request returns the open one, first warning
    // when it was opened for another table, and leaves its entries untouched.
    if (OpenTableWindow *open = FindOpenWindow<OpenTableWindow>()) {
        if (open->tableNumber != table.tableNumber) {
            ShowMessage(QStringLiteral("开台窗口已为") + open->tableNumber
                            + QStringLiteral("号桌打开，请先完成或关闭它"),
                        MessageStyle::Information, {}, open);
        }
        BringToFront(open);
        return open;
    }
    // The new window is shown non-modally, so Load returns at once.
    OpenTableWindow *window
        = LoadWindow<OpenTableWindow>(SalesWindowOwner(), table, std::move(visitChanged));
    window->show();
    return window;
}

OpenTableWindow *OpenOpenTableWindow(const SelectedVisit &table, std::function<void()> visitChanged)
{
    return OpenTableWindow::Load(table, std::move(visitChanged));
}

// The six columns of the goods lines share the list's width, so that 数量 and 单位 show
// without a horizontal scroll: the short columns as wide as their captions, the name the rest.
static void FitDetailColumns(QTreeWidget *list)
{
    // Column 1, the name, stretches and every other column fits its contents; with
    // stretchLastSection off the last column keeps its content width instead of taking the slack.
    QHeaderView *header = list->header();
    header->setMinimumSectionSize(24);
    header->setStretchLastSection(false);
    for (int column = 0; column < list->columnCount(); ++column)
        header->setSectionResizeMode(
            column, column == 1 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

OpenTableWindow *OpenTableWindow::Instance()
{
    return FindOpenWindow<OpenTableWindow>();
}

OpenTableWindow::OpenTableWindow(QWidget *parent, const SelectedVisit &table,
                                 std::function<void()> visitChanged)
    : QDialog(parent)
    , ui(std::make_unique<Ui::OpenTableWindow>())
    , tableId(table.tableId)
    , tableNumber(table.tableNumber)
    , visitChanged(std::move(visitChanged))
{
    ui->setupUi(this);
    ui->桌号->setText(tableNumber);
    // The dialog is deleted on close, which is why the callbacks below hold a QPointer rather than
    // this.
    setAttribute(Qt::WA_DeleteOnClose);
    RemoveDefaultButtons(this);
    ui->自动编号->setValidator(DigitsOnly(this));
    ui->编辑框1->setValidator(DinerCountDigits(this));
    ui->编辑框2->setValidator(DinerCountDigits(this));
    FitDetailColumns(ui->商品明细表);

    // Each edit of a count box feeds the party and redraws the amounts; an edit of the serial only
    // sends the hand-over to the checkout again.
    connect(ui->编辑框1, &QLineEdit::textChanged, this, &OpenTableWindow::OpenTableAdultsChanged);
    connect(ui->编辑框2, &QLineEdit::textChanged, this, &OpenTableWindow::OpenTableChildrenChanged);
    connect(ui->编辑框6, &QLineEdit::textChanged, this, &OpenTableWindow::SearchOpenTableGoods);
    connect(ui->自动编号, &QLineEdit::textChanged, this, &OpenTableWindow::TellCheckout);
    connect(ui->商品列表, &QTreeWidget::itemDoubleClicked, this,
            &OpenTableWindow::SelectOpenTableGoods);
    connect(ui->商品明细表, &QTreeWidget::itemDoubleClicked, this,
            &OpenTableWindow::RemoveOpenTableDetailRow);
    connect(ui->开台结算_按钮, &QAbstractButton::clicked, this, &OpenTableWindow::ConfirmOpenTable);

    // Runs after every connection, so setting the serial below already fires TellCheckout.
    OpenTableWindowCreated();
}

OpenTableWindow::~OpenTableWindow() = default;

void OpenTableWindow::OpenTableWindowCreated()
{
    // The database is connected before the price read and the serial lookup that follow.
    ConnectSharedDatabaseOrTell();
    const SettingsPrices prices = ReadSettingsPrices(sharedDatabase.数据库连接1);
    party = OpeningParty(prices);

    ui->标签1->setText(QStringLiteral("成人") + prices.adultPrice + QStringLiteral("元一位"));
    ui->标签2->setText(QStringLiteral("儿童") + prices.childPrice + QStringLiteral("元一位"));
    ui->编辑框1->setFocus();
    // The serial is chosen for today's date as CurrentDateTime gives it.
    NextBillSerialNumber();
    LoadOpenTableGoodsList();
}

void OpenTableWindow::NextBillSerialNumber()
{
    ui->自动编号->setText(NextFreeBillSerial(sharedDatabase.数据库连接1, CurrentDateTime().date()));
}

void OpenTableWindow::LoadOpenTableGoodsList()
{
    // An empty filter reads the whole pick list; SearchOpenTableGoods refills goodsForPick with
    // the search text on each change.
    goodsForPick = ReadGoodsForPick(sharedDatabase.数据库连接1, {});
    FillOpenTableGoodsList();
}

void OpenTableWindow::SearchOpenTableGoods()
{
    goodsForPick = ReadGoodsForPick(sharedDatabase.数据库连接1, ui->编辑框6->text());
    FillOpenTableGoodsList();
}

void OpenTableWindow::FillOpenTableGoodsList()
{
    ShowGoodsPickList(ui->商品列表, goodsForPick, GoodsPicture());
}

void OpenTableWindow::SelectOpenTableGoods()
{
    // When PickGoodsRow declines the row, no keypad opens.
    if (!PickGoodsRow(ui->商品列表, goodsForPick, pickedGoods, this))
        return;
    QPointer<OpenTableWindow> self(this);
    // The keypad may outlive this window, so each callback goes through the QPointer and, once the
    // window is gone, returns empty goods lines or an empty pick and adds nothing.
    OpenTableKeypad::Load(this,
                          {this,
                           [self] { return self ? self->party.GoodsLines() : SaleGoodsLines(); },
                           [self] { return self ? self->pickedGoods : GoodsPickRow(); },
                           [self](const GoodsPickRow &goods, const QString &quantity) {
                               if (self)
                                   self->AddPickedGoods(goods, quantity);
                           }});
}

void OpenTableWindow::AddPickedGoods(const GoodsPickRow &goods, const QString &quantity)
{
    // Goods change only through party; the detail list and amounts are then redrawn from it.
    party.AddGoods(goods, quantity);
    ShowDetailLines(ui->商品明细表, party.GoodsLines());
    ShowOpenTableAmounts();
}

void OpenTableWindow::RemoveOpenTableDetailRow()
{
    party.RemoveGoodsAt(CurrentDetailRow(ui->商品明细表));
    ShowDetailLines(ui->商品明细表, party.GoodsLines());
    ShowOpenTableAmounts();
}

void OpenTableWindow::OpenTableAdultsChanged()
{
    // The raw text goes to party as typed; whether it is a valid count is judged only at confirm.
    party.TypeAdults(ui->编辑框1->text());
    ShowOpenTableAmounts();
}

void OpenTableWindow::OpenTableChildrenChanged()
{
    party.TypeChildren(ui->编辑框2->text());
    ShowOpenTableAmounts();
}

void OpenTableWindow::ShowOpenTableAmounts()
{
    ui->透明标签3->setText(party.Adults());
    ui->透明标签5->setText(party.Children());
    ui->标签6->setText(party.Diners());
    ui->标签3->setText(party.TableAmount());
    ui->酒水->setText(party.GoodsTotal());
    ui->押金->setText(party.Deposit());
    ui->合计->setText(party.AmountDue());
    // Each amount label is refitted after its text is set, so long totals still show in full.
    for (QLabel *amount : {ui->标签6, ui->酒水, ui->标签3, ui->押金, ui->合计})
        FitTextToLabel(amount);
    // Ends in TellCheckout, so an open checkout sees the amounts this window shows.
    TellCheckout();
}

void OpenTableWindow::TellCheckout()
{
    TellOpeningCheckout(HandOver());
}

void OpenTableWindow::ConfirmOpenTable()
{
    // Counts are checked before the total, so invalid counts never reach the checkout.
    if (!party.CountsAreValid()) {
        ShowMessage(QStringLiteral("成人和儿童人数须为0到9999的整数"), MessageStyle::Information,
                    {}, this);
        return;
    }
    const QString total = party.AmountDue();
    // An empty or "0" amount due stops here and the checkout is not shown.
    if (total.isEmpty() || total == QStringLiteral("0")) {
        ShowMessage(QStringLiteral("亲没有选择商品噢"), MessageStyle::Information, {}, this);
        return;
    }
    // Once the sale is written the checkout closes this window too.
    QPointer<OpenTableWindow> self(this);
    // visitChanged is handed on unchanged; the closer reaches this window only through the
    // QPointer.
    ShowOpeningCheckout(
        this, HandOver(),
        [self] {
            if (self)
                DestroyWindow(self);
        },
        visitChanged);
}

OpenTableHandOver OpenTableWindow::HandOver() const
{
    // The serial is read from the box at each call, so an edited serial is what the checkout
    // receives.
    return party.HandOver(tableId, tableNumber, ui->自动编号->text());
}

bool OpenTableWindow::RefuseCloseWhileCheckoutOpen()
{
    // With no checkout open the close goes ahead.
    if (!OpeningCheckoutShown())
        return false;
    ShowMessage(QStringLiteral("结算窗口还开着，请先关闭结算窗口"), MessageStyle::Information, {},
                this);
    return true;
}

// Ignoring the event keeps the dialog open and so also stops its deletion on close.
void OpenTableWindow::closeEvent(QCloseEvent *event)
{
    // Not QDialog's closeEvent: it would go through reject() and back here.
    if (RefuseCloseWhileCheckoutOpen())
        event->ignore();
    else
        event->accept();
}

void OpenTableWindow::reject()
{
    close(); // Esc closes like the close box, with the same refusal
}
