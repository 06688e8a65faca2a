#pragma once

#include "frontofhouse/QuantityKeypad.h"

#include <memory>

namespace Ui {
class OpenTableKeypad;
}

// The quantity keypad of the open-table window (title "开台增加商品"): adds the goods picked
// last (openTablePickedGoods) to the window's goods lines.
class OpenTableKeypad : public QuantityKeypad
{
    Q_OBJECT

public:
    // Shows the keypad beside its sales window, not modal; it exists at most once, so a
    // second load brings the open one to the front.
    static OpenTableKeypad *Load(QWidget *salesWindow, KeypadTarget target);
    static OpenTableKeypad *Instance();
    OpenTableKeypad(QWidget *salesWindow, KeypadTarget target);
    ~OpenTableKeypad() override;

    void OpenTableKeypadDigit(QAbstractButton *digitButton);
    void OpenTableKeypadClear();
    void AddOpenTableGoods();

private:
    std::unique_ptr<Ui::OpenTableKeypad> ui;
};
