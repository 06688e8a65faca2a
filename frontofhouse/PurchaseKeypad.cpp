/*
 * Binds the shared QuantityKeypad to the purchase window: Load and Instance go through the generic
 * single-window helpers, the constructor hands purchasePickedGoods and its prompt to the base, and
 * the three slots forward to the base's digit, clear and add steps.
 */
#include "frontofhouse/PurchaseKeypad.h"

#include "ui_PurchaseKeypad.h"

PurchaseKeypad *PurchaseKeypad::Load(QWidget *salesWindow, KeypadTarget target)
{
    return LoadQuantityKeypad<PurchaseKeypad>(salesWindow, std::move(target));
}

PurchaseKeypad *PurchaseKeypad::Instance()
{
    return FindOpenWindow<PurchaseKeypad>();
}

PurchaseKeypad::PurchaseKeypad(QWidget *salesWindow, KeypadTarget target)
    : QuantityKeypad(salesWindow, std::move(target),
                     {&purchasePickedGoods, QStringLiteral("亲请输入数量噢！"), true})
    , ui(std::make_unique<Ui::PurchaseKeypad>())
{
    ui->setupUi(this);
    // ConnectKeypad needs the widgets that setupUi creates, so it runs after it.
    ConnectKeypad(ui->编辑框1, ui->确定);
}

PurchaseKeypad::~PurchaseKeypad() = default;

void PurchaseKeypad::PurchaseKeypadDigit(QAbstractButton *digitButton)
{
    TypeDigit(digitButton);
}

void PurchaseKeypad::PurchaseKeypadClear()
{
    ClearQuantity();
}

void PurchaseKeypad::AddPurchaseGoods()
{
    AddPickedGoods();
}
