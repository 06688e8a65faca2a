#pragma once

#include "frontofhouse/QuantityKeypad.h"

#include <memory>

namespace Ui {
class PurchaseKeypad;
}

// The quantity keypad of the purchase window (title "增加商品"): adds the goods picked
// last (purchasePickedGoods) to the window's goods lines.
class PurchaseKeypad : public QuantityKeypad
{
    Q_OBJECT

public:
    // Shows the keypad beside its sales window, not modal; it exists at most once, so a
    // second load brings the open one to the front.
    static PurchaseKeypad *Load(QWidget *salesWindow, KeypadTarget target);
    static PurchaseKeypad *Instance();
    PurchaseKeypad(QWidget *salesWindow, KeypadTarget target);
    ~PurchaseKeypad() override;

    void PurchaseKeypadDigit(QAbstractButton *digitButton);
    void PurchaseKeypadClear();
    void AddPurchaseGoods();

private:
    std::unique_ptr<Ui::PurchaseKeypad> ui;
};
