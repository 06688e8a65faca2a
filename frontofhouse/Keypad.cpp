/*
 * Finds keypad buttons under a window by object name and appends a digit button's caption to a
 * box.
 */
#include "frontofhouse/Keypad.h"

#include <QAbstractButton>
#include <QLineEdit>

KeypadButtons FindKeypadButtons(QWidget *window)
{
    KeypadButtons buttons;
    for (int number = 1; number <= 10; ++number) {
        auto *button
            = window->findChild<QAbstractButton *>(QStringLiteral("超级按钮%1").arg(number));
        // Names with no matching child are skipped; digits keeps the found buttons in number
        // order.
        if (button)
            buttons.digits << button;
    }
    buttons.clear = window->findChild<QAbstractButton *>(QStringLiteral("超级按钮11"));
    return buttons;
}

void AppendKeypadDigit(QLineEdit *box, const QAbstractButton *digitButton)
{
    box->setText(box->text() + digitButton->text());
}
