#include "frontofhouse/PurchaseKeypad.h"

#include "ui_PurchaseKeypad.h"

#include "frontofhouse/DetailList.h"
#include "frontofhouse/PickedGoods.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

#include <QAbstractButton>
#include <QPointer>
#include <QRegularExpressionValidator>

PurchaseKeypad *PurchaseKeypad::Load(QWidget *salesWindow, KeypadTarget target)
{
    if (PurchaseKeypad *open = FindOpenWindow<PurchaseKeypad>()) {
        open->raise(); // already open: bring it forward as it is
        open->activateWindow();
        return open;
    }
    PurchaseKeypad *keypad = LoadWindow<PurchaseKeypad>(salesWindow, std::move(target));
    keypad->show();
    return keypad;
}

PurchaseKeypad *PurchaseKeypad::Instance()
{
    return FindOpenWindow<PurchaseKeypad>();
}

PurchaseKeypad::PurchaseKeypad(QWidget *salesWindow, KeypadTarget target)
    : QDialog(salesWindow), ui(std::make_unique<Ui::PurchaseKeypad>()), target(std::move(target))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    RemoveDefaultButtons(this);
    ui->编辑框1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));

    const KeypadButtons keypad = FindKeypadButtons(this);
    for (QAbstractButton *digit : keypad.digits)
        connect(digit, &QAbstractButton::clicked, this,
                [this, digit] { PurchaseKeypadDigit(digit); });
    connect(keypad.clear, &QAbstractButton::clicked, this, &PurchaseKeypad::PurchaseKeypadClear);
    connect(ui->确定, &QAbstractButton::clicked, this, &PurchaseKeypad::AddPurchaseGoods);
    ui->编辑框1->setFocus();
}

PurchaseKeypad::~PurchaseKeypad() = default;

void PurchaseKeypad::PurchaseKeypadDigit(QAbstractButton *digitButton)
{
    AppendKeypadDigit(ui->编辑框1, digitButton);
}

void PurchaseKeypad::PurchaseKeypadClear()
{
    ui->编辑框1->setText(QString());
}

void PurchaseKeypad::AddPurchaseGoods()
{
    const KeypadTarget sales = target;
    if (!sales.IsOpen()) {
        close(); // its sales window has gone: nothing to add to
        return;
    }
    const QString quantity = ui->编辑框1->text();
    if (quantity.isEmpty()) {
        ShowMessage(QStringLiteral("亲请输入数量噢！"), MessageStyle::Information, {}, this);
        ui->编辑框1->setFocus();
        return;
    }
    if (!StockCoversQuantity(purchasePickedGoods, quantity)) {
        ShowMessage(StockShortMessage(purchasePickedGoods), MessageStyle::Information,
                    QStringLiteral("库存不足"), this);
        return;
    }
    AddGoodsLine(sales.detailList, purchasePickedGoods, quantity);
    close();
    if (sales.recalcTotals)
        sales.recalcTotals();
}
