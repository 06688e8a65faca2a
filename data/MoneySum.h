#pragma once

#include <QStringList>

// The sum of money texts, exact to the cent: each amount is read to the cent (as MoneyToText
// rounds it) and the cents are added as whole numbers, so 0.1 + 0.2 is 0.3 and 99999.99 +
// 0.02 is 100000.01 however many amounts there are. Written as MoneyToText writes an amount
// ("0", "7.05", "100000.01"). Amounts beyond what whole cents can hold exactly are added in
// double precision.
QString MoneySumText(const QStringList &amounts);
