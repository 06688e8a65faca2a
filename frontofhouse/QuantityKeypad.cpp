/*
 * Builds the two quantity keypads over their forms and checks a typed quantity before handing it
 * to the sales window. FormKeypad sets its form up and passes the form's box and OK button to
 * ConnectKeypad. ConnectKeypad limits the box to at most four digits and routes digit, clear and
 * OK clicks to the methods below. At OK, AddPickedGoods reads the picked goods row and the held
 * lines through the target's callbacks and tests stock; only then does it close the keypad and
 * call addGoods.
 */
#include "frontofhouse/QuantityKeypad.h"

#include "ui_OpenTableKeypad.h"
#include "ui_PurchaseKeypad.h"

#include "data/NumberText.h"
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// The upper bound of a quantity; the box's validator already stops a fifth digit, so the two
// limits agree on 1 to 9999.
constexpr qint64 largestQuantity = 9999;

// Each form's style is fixed here: the purchase keypad puts the cursor back after the
// empty-quantity message, the open-table keypad does not.
template<class Form> QuantityKeypadStyle StyleOf();

template<> QuantityKeypadStyle StyleOf<Ui::PurchaseKeypad>()
{
    return {QStringLiteral("亲请输入数量噢！"), true};
}

template<> QuantityKeypadStyle StyleOf<Ui::OpenTableKeypad>()
{
    return {QStringLiteral("亲请输入数量噢"), false};
}

} // namespace

template<class Form>
FormKeypad<Form>::FormKeypad(QWidget *salesWindow, KeypadTarget target)
    : QuantityKeypad(salesWindow, std::move(target), StyleOf<Form>()), ui(std::make_unique<Form>())
{
    ui->setupUi(this);
    ConnectKeypad(ui->编辑框1, ui->确定);
}

template<class Form> FormKeypad<Form>::~FormKeypad() = default;

// The constructor is defined only in this file, so these two instantiations are the only keypads
// other files can make.
template class FormKeypad<Ui::PurchaseKeypad>;
template class FormKeypad<Ui::OpenTableKeypad>;

QuantityKeypad::QuantityKeypad(QWidget *salesWindow, KeypadTarget target, QuantityKeypadStyle style)
    : QDialog(salesWindow), target(std::move(target)), style(std::move(style))
{ }

void QuantityKeypad::ConnectKeypad(QLineEdit *box, QAbstractButton *okButton)
{
    quantityBox = box;
    // Closing the keypad also deletes it, later through the event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    RemoveDefaultButtons(this);
    quantityBox->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this));

    const KeypadButtons keypad = FindKeypadButtons(this);
    for (QAbstractButton *digit : keypad.digits)
        connect(digit, &QAbstractButton::clicked, this, [this, digit] { TypeDigit(digit); });
    connect(keypad.clear, &QAbstractButton::clicked, this, &QuantityKeypad::ClearQuantity);
    connect(okButton, &QAbstractButton::clicked, this, &QuantityKeypad::AddPickedGoods);
    quantityBox->setFocus();
}

void QuantityKeypad::TypeDigit(QAbstractButton *digitButton)
{
    AppendKeypadDigit(quantityBox, digitButton);
}

void QuantityKeypad::ClearQuantity()
{
    quantityBox->setText(QString());
}

void QuantityKeypad::AddPickedGoods()
{
    // A local copy of the target, so the call to addGoods after close() does not depend on the
    // members of the closing keypad.
    const KeypadTarget sales = target;
    if (!sales.IsOpen()) {
        close(); // its sales window has gone: nothing to add to
        return;
    }
    const QString typed = quantityBox->text();
    if (typed.isEmpty()) {
        ShowMessage(style.emptyMessage, MessageStyle::Information, {}, this);
        if (style.refocusWhenEmpty)
            quantityBox->setFocus();
        return;
    }
    // Text that is not a whole number counts as 0 and gets the range message; "0000" also gives 0
    // and is refused.
    const qint64 count = IsWholeNumberText(typed) ? TextToWhole(typed) : 0;
    if (count < 1 || count > largestQuantity) {
        ShowMessage(QStringLiteral("数量须为1到9999的整数"), MessageStyle::Information, {}, this);
        quantityBox->setFocus();
        return;
    }
    const QString quantity = QString::number(count); // "007" is stored as "7"
    // An empty callback gives an empty row or empty lines, and the stock test then decides on
    // those.
    const GoodsPickRow picked = sales.pickedGoods ? sales.pickedGoods() : GoodsPickRow();
    const SaleGoodsLines held = sales.goodsLines ? sales.goodsLines() : SaleGoodsLines();
    if (!held.StockCovers(picked, quantity)) {
        ShowMessage(StockShortMessage(picked), MessageStyle::Information,
                    QStringLiteral("库存不足"), this);
        return;
    }
    // The keypad closes only once every check has passed; any refusal above leaves it open with
    // the typed quantity, so the cashier can try again.
    close();
    if (sales.addGoods)
        sales.addGoods(picked, quantity);
}
