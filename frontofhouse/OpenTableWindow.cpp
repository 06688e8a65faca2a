#include "frontofhouse/OpenTableWindow.h"

#include "ui_OpenTableWindow.h"

#include "data/FloorSelection.h"
#include "data/NumberText.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/CheckoutWindow.h"
#include "frontofhouse/DetailList.h"
#include "frontofhouse/GoodsPickList.h"
#include "frontofhouse/GoodsPicture.h"
#include "frontofhouse/MainWindow.h"
#include "frontofhouse/PickedGoods.h"
#include "frontofhouse/QuantityKeypad.h"
#include "platform/Clock.h"
#include "platform/FittedText.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"
#include "sales/BillSerialNumber.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace {

QValidator *DigitsOnly(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), parent);
}

// Diner counts: at most four digits.
QValidator *DinerCountDigits(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), parent);
}

constexpr qint64 largestDinerCount = 9999;

// A count typed with leading zeros is handed on as its number ("007" is "7"); an empty box
// stays empty.
QString DinerCountText(const QString &typed)
{
    return typed.isEmpty() ? typed : QString::number(TextToWhole(typed));
}

bool IsDinerCount(const QString &typed)
{
    if (typed.isEmpty())
        return true;
    if (!IsWholeNumberText(typed))
        return false;
    const qint64 count = TextToWhole(typed);
    return count >= 0 && count <= largestDinerCount;
}

} // namespace

OpenTableWindow *OpenTableWindow::Load(const QString &tableNumber)
{
    if (OpenTableWindow *open = FindOpenWindow<OpenTableWindow>()) {
        if (open->ui->桌号->text() != tableNumber) {
            ShowMessage(QStringLiteral("开台窗口已为") + open->ui->桌号->text()
                            + QStringLiteral("号桌打开，请先完成或关闭它"),
                        MessageStyle::Information, {}, open);
        }
        open->raise();
        open->activateWindow();
        return open;
    }
    OpenTableWindow *window = LoadWindow<OpenTableWindow>(MainWindow::Instance());
    window->ui->桌号->setText(tableNumber);
    window->show();
    return window;
}

OpenTableWindow *OpenOpenTableWindow(const QString &tableNumber)
{
    return OpenTableWindow::Load(tableNumber);
}

// The six columns of the goods lines share the list's width, so that 数量 and 单位 show
// without a horizontal scroll: the short columns as wide as their captions, the name the rest.
static void FitDetailColumns(QTreeWidget *list)
{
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

OpenTableWindow::OpenTableWindow(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::OpenTableWindow>())
    , tableId(floorSelection.selectedTableId)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    RemoveDefaultButtons(this);
    ui->自动编号->setValidator(DigitsOnly(this));
    ui->编辑框1->setValidator(DinerCountDigits(this));
    ui->编辑框2->setValidator(DinerCountDigits(this));
    FitDetailColumns(ui->商品明细表);

    connect(ui->编辑框1, &QLineEdit::textChanged, this, &OpenTableWindow::OpenTableAdultsChanged);
    connect(ui->编辑框2, &QLineEdit::textChanged, this, &OpenTableWindow::OpenTableChildrenChanged);
    connect(ui->编辑框3, &QLineEdit::textChanged, this, &OpenTableWindow::AdultSubtotalChanged);
    connect(ui->编辑框4, &QLineEdit::textChanged, this, &OpenTableWindow::ChildSubtotalChanged);
    connect(ui->编辑框6, &QLineEdit::textChanged, this, &OpenTableWindow::SearchOpenTableGoods);
    connect(ui->商品列表, &QTreeWidget::itemDoubleClicked, this,
            &OpenTableWindow::SelectOpenTableGoods);
    connect(ui->商品明细表, &QTreeWidget::itemDoubleClicked, this,
            &OpenTableWindow::RemoveOpenTableDetailRow);
    connect(ui->开台结算_按钮, &QAbstractButton::clicked, this, &OpenTableWindow::ConfirmOpenTable);

    OpenTableWindowCreated();
}

OpenTableWindow::~OpenTableWindow() = default;

void OpenTableWindow::OpenTableWindowCreated()
{
    if (!ConnectSharedDatabase())
        ShowMessage(QStringLiteral("数据库连接失败"), MessageStyle::Error);
    const SettingsPrices prices = ReadSettingsPrices(sharedDatabase.记录集1);
    openTableAdultPrice = prices.adultPrice;
    openTableChildPrice = prices.childPrice;
    openTableDepositRate = prices.depositPerDiner;

    ui->标签1->setText(QStringLiteral("成人") + openTableAdultPrice + QStringLiteral("元一位"));
    ui->标签2->setText(QStringLiteral("儿童") + openTableChildPrice + QStringLiteral("元一位"));
    ui->编辑框1->setFocus();
    NextBillSerialNumber();
    LoadOpenTableGoodsList();
}

void OpenTableWindow::NextBillSerialNumber()
{
    ui->自动编号->setText(BillSerialAfter(LastStoredBillSerial(), CurrentDateTime().date()));
}

void OpenTableWindow::LoadOpenTableGoodsList()
{
    OpenGoodsRows({});
    FillOpenTableGoodsList();
}

void OpenTableWindow::SearchOpenTableGoods()
{
    OpenGoodsRows(ui->编辑框6->text());
    FillOpenTableGoodsList();
}

void OpenTableWindow::FillOpenTableGoodsList()
{
    FillGoodsPickList(ui->商品列表, GoodsPicture());
}

void OpenTableWindow::SelectOpenTableGoods()
{
    if (!PickGoodsRow(ui->商品列表, openTablePickedGoods, this))
        return;
    QPointer<OpenTableWindow> self(this);
    OpenTableKeypad::Load(this, {ui->商品明细表, [self] {
                                     if (self)
                                         self->RecalcOpenTableTotals();
                                 }});
}

void OpenTableWindow::RemoveOpenTableDetailRow()
{
    delete ui->商品明细表->currentItem();
    RecalcOpenTableTotals();
}

void OpenTableWindow::OpenTableAdultsChanged()
{
    const QString adults = ui->编辑框1->text();
    ui->编辑框3->setText(MoneyToText(TextToNumber(adults) * TextToNumber(openTableAdultPrice)));
    ui->标签6->setText(NumberToText(TextToNumber(adults) + TextToNumber(ui->编辑框2->text())));
    ui->透明标签3->setText(DinerCountText(adults));
    RecalcOpenTableTotals();
}

void OpenTableWindow::OpenTableChildrenChanged()
{
    const QString children = ui->编辑框2->text();
    ui->编辑框4->setText(MoneyToText(TextToNumber(children) * TextToNumber(openTableChildPrice)));
    ui->标签6->setText(NumberToText(TextToNumber(ui->编辑框1->text()) + TextToNumber(children)));
    ui->透明标签5->setText(DinerCountText(children));
    RecalcOpenTableTotals();
}

void OpenTableWindow::AdultSubtotalChanged()
{
    ui->标签3->setText(
        MoneyToText(TextToNumber(ui->编辑框3->text()) + TextToNumber(ui->编辑框4->text())));
}

void OpenTableWindow::ChildSubtotalChanged()
{
    AdultSubtotalChanged();
}

void OpenTableWindow::RecalcOpenTableTotals()
{
    ui->酒水->setText(DetailListGoodsTotalText(ui->商品明细表));
    const QString deposit
        = MoneyToText(TextToNumber(ui->标签6->text()) * TextToNumber(openTableDepositRate));
    ui->押金->setText(deposit);
    // The goods total enters through its text, the value as shown.
    ui->合计->setText(MoneyToText(TextToNumber(ui->酒水->text()) + TextToNumber(ui->标签3->text())
                                  + TextToNumber(deposit)));
    for (QLabel *amount : {ui->标签6, ui->酒水, ui->标签3, ui->押金, ui->合计})
        FitTextToLabel(amount);
}

void OpenTableWindow::ConfirmOpenTable()
{
    if (!IsDinerCount(ui->编辑框1->text()) || !IsDinerCount(ui->编辑框2->text())) {
        ShowMessage(QStringLiteral("成人和儿童人数须为0到9999的整数"), MessageStyle::Information,
                    {}, this);
        return;
    }
    const QString total = ui->合计->text();
    if (total.isEmpty() || total == QStringLiteral("0")) {
        ShowMessage(QStringLiteral("亲没有选择商品噢"), MessageStyle::Information, {}, this);
        return;
    }
    CheckoutWindow *checkout = CheckoutWindow::Load(this);
    checkout->ReceiveHandOver(HandOver());
}

OpenTableHandOver OpenTableWindow::HandOver() const
{
    return {ui->合计->text(),      ui->押金->text(),
            ui->自动编号->text(),  ui->透明标签3->text(),
            ui->透明标签5->text(), ui->桌号->text(),
            ui->标签6->text(),     ReadDetailLines(ui->商品明细表)};
}

QTreeWidget *OpenTableWindow::DetailListView() const
{
    return ui->商品明细表;
}

bool OpenTableWindow::RefuseCloseWhileCheckoutOpen()
{
    if (!CheckoutWindow::Instance())
        return false;
    ShowMessage(QStringLiteral("结算窗口还开着，请先关闭结算窗口"), MessageStyle::Information, {},
                this);
    return true;
}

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
