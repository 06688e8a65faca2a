#include "frontofhouse/OpenTableKeypad.h"

#include "ui_OpenTableKeypad.h"

#include "frontofhouse/DetailList.h"
#include "frontofhouse/PickedGoods.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

#include <QAbstractButton>
#include <QPointer>
#include <QRegularExpressionValidator>

OpenTableKeypad *OpenTableKeypad::Load(QWidget *salesWindow, KeypadTarget target)
{
    if (OpenTableKeypad *open = FindOpenWindow<OpenTableKeypad>()) {
        open->raise(); // already open: bring it forward as it is
        open->activateWindow();
        return open;
    }
    OpenTableKeypad *keypad = LoadWindow<OpenTableKeypad>(salesWindow, std::move(target));
    keypad->show();
    return keypad;
}

OpenTableKeypad *OpenTableKeypad::Instance()
{
    return FindOpenWindow<OpenTableKeypad>();
}

OpenTableKeypad::OpenTableKeypad(QWidget *salesWindow, KeypadTarget target)
    : QDialog(salesWindow), ui(std::make_unique<Ui::OpenTableKeypad>()), target(std::move(target))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    RemoveDefaultButtons(this);
    ui->编辑框1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));

    const KeypadButtons keypad = FindKeypadButtons(this);
    for (QAbstractButton *digit : keypad.digits)
        connect(digit, &QAbstractButton::clicked, this,
                [this, digit] { OpenTableKeypadDigit(digit); });
    connect(keypad.clear, &QAbstractButton::clicked, this, &OpenTableKeypad::OpenTableKeypadClear);
    connect(ui->确定, &QAbstractButton::clicked, this, &OpenTableKeypad::AddOpenTableGoods);
    ui->编辑框1->setFocus();
}

OpenTableKeypad::~OpenTableKeypad() = default;

void OpenTableKeypad::OpenTableKeypadDigit(QAbstractButton *digitButton)
{
    AppendKeypadDigit(ui->编辑框1, digitButton);
}

void OpenTableKeypad::OpenTableKeypadClear()
{
    ui->编辑框1->setText(QString());
}

void OpenTableKeypad::AddOpenTableGoods()
{
    const KeypadTarget sales = target;
    if (!sales.IsOpen()) {
        close(); // its sales window has gone: nothing to add to
        return;
    }
    const QString quantity = ui->编辑框1->text();
    if (quantity.isEmpty()) {
        ShowMessage(QStringLiteral("亲请输入数量噢"), MessageStyle::Information, {}, this);
        return;
    }
    if (!StockCoversQuantity(openTablePickedGoods, quantity)) {
        ShowMessage(StockShortMessage(openTablePickedGoods), MessageStyle::Information,
                    QStringLiteral("库存不足"), this);
        return;
    }
    AddGoodsLine(sales.detailList, openTablePickedGoods, quantity);
    close();
    if (sales.recalcTotals)
        sales.recalcTotals();
}
