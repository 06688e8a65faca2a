#pragma once

#include <QString>

class DatabaseConnection;

// Goods are low when their stock is at or below the alarm quantity, within the program's
// tolerance for real numbers; an empty or non-numeric text counts as 0.
bool IsStockLow(const QString &quantityText, const QString &alarmQuantityText);

// Whether some row of 商品 is low. A table that cannot be read has none.
bool AnyGoodsLow(DatabaseConnection &connection, const QString &alarmQuantityText);
