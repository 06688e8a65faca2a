#pragma once

#include <QList>

class QAbstractButton;
class QLineEdit;
class QWidget;

// The eleven keypad buttons 超级按钮1 to 超级按钮11 under a window: the ten digits append
// their own caption to a box, 超级按钮11 empties it.
struct KeypadButtons
{
    QList<QAbstractButton *> digits; // 超级按钮1 to 超级按钮10
    QAbstractButton *clear = nullptr;
};
KeypadButtons FindKeypadButtons(QWidget *window);

// A digit button writes the box's text followed by the button's caption.
void AppendKeypadDigit(QLineEdit *box, const QAbstractButton *digitButton);
