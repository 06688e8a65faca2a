#pragma once

#include <QString>

class DatabaseConnection;
struct Settings;

// Goods are low when their stock is at or below the alarm quantity, within the program's
// tolerance for real numbers; an empty or non-numeric text counts as 0.
bool IsStockLow(const QString &quantityText, const QString &alarmQuantityText);

// Whether some row of 商品 is low. A table that cannot be read has none.
bool AnyGoodsLow(DatabaseConnection &connection, const QString &alarmQuantityText);

// The start-up warning is due when the prompt setting is "真" and some goods are low; it
// asks for no right, being meant for whoever is at the till.
bool LowStockWarningDue(DatabaseConnection &connection, const Settings &settings);
