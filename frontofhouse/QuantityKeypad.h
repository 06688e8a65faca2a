#pragma once

#include "frontofhouse/Keypad.h"
#include "frontofhouse/PickedGoods.h"
#include "platform/Windows.h"

#include <QDialog>
#include <QString>

class QAbstractButton;
class QLineEdit;

// What sets one sales window's quantity keypad apart from another's.
struct QuantityKeypadStyle
{
    PickedGoods *picked = nullptr; // the record read at OK, kept by its sales window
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

// Shows the keypad K, not modal; it exists at most once, so a second load brings the open
// one to the front as it is.
template<class K> K *LoadQuantityKeypad(QWidget *salesWindow, KeypadTarget target)
{
    if (K *open = FindOpenWindow<K>()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    K *keypad = LoadWindow<K>(salesWindow, std::move(target));
    keypad->show();
    return keypad;
}
