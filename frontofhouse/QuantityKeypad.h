#pragma once

#include "frontofhouse/Keypad.h"
#include "platform/Windows.h"
#include "sales/SaleGoodsLines.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAbstractButton;
class QLineEdit;

// The sales window a quantity keypad adds to, the goods lines it holds now (counted in the
// stock test), the goods row picked last in its goods list (read at OK) and what adds the
// picked goods to its lines (the window then shows them and its totals). A keypad whose sales
// window has gone or is hidden adds nothing.
struct KeypadTarget
{
    QPointer<QWidget> salesWindow;
    std::function<SaleGoodsLines()> goodsLines;
    std::function<GoodsPickRow()> pickedGoods;
    std::function<void(const GoodsPickRow &goods, const QString &quantity)> addGoods;

    bool IsOpen() const { return salesWindow && salesWindow->isVisible(); }
};

// What sets one sales window's quantity keypad apart from another's.
struct QuantityKeypadStyle
{
    QString emptyMessage; // shown when OK finds no quantity
    bool refocusWhenEmpty = false; // puts the cursor back in the box after that message
};

// A quantity keypad beside a sales window: ten digit buttons, a clear button, a box that
// takes digits only and an OK that adds the goods picked last to the window's goods lines.
class QuantityKeypad : public QDialog
{
    Q_OBJECT

protected:
    QuantityKeypad(QWidget *salesWindow, KeypadTarget target, QuantityKeypadStyle style);

    // Wires the form's buttons once the subclass has set its form up.
    void ConnectKeypad(QLineEdit *quantityBox, QAbstractButton *okButton);
    void TypeDigit(QAbstractButton *digitButton);
    void ClearQuantity();
    void AddPickedGoods();

private:
    QLineEdit *quantityBox = nullptr;
    KeypadTarget target;
    QuantityKeypadStyle style;
};

// One keypad class over its form: the purchase window's (title "增加商品") and the open-table
// window's (title "开台增加商品"); each exists at most once.
template<class Form> class FormKeypad final : public QuantityKeypad
{
public:
    // Shows the keypad beside its sales window, not modal; a second load brings the open one
    // to the front.
    static FormKeypad *Load(QWidget *salesWindow, KeypadTarget target);
    static FormKeypad *Instance() { return FindOpenWindow<FormKeypad>(); }
    FormKeypad(QWidget *salesWindow, KeypadTarget target);
    ~FormKeypad() override;

private:
    std::unique_ptr<Form> ui;
};

namespace Ui {
class PurchaseKeypad;
class OpenTableKeypad;
} // namespace Ui
using PurchaseKeypad = FormKeypad<Ui::PurchaseKeypad>;
using OpenTableKeypad = FormKeypad<Ui::OpenTableKeypad>;

// Shows the keypad K, not modal; it exists at most once, so a second load brings the open
// one to the front as it is.
template<class K> K *LoadQuantityKeypad(QWidget *salesWindow, KeypadTarget target)
{
    return OpenWindowOnce<K>(WindowShowing::Shown, salesWindow, std::move(target));
}

template<class Form>
FormKeypad<Form> *FormKeypad<Form>::Load(QWidget *salesWindow, KeypadTarget target)
{
    return LoadQuantityKeypad<FormKeypad>(salesWindow, std::move(target));
}
