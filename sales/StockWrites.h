#pragma once

#include "sales/DetailLine.h"

#include <QString>
#include <QVector>

class DatabaseConnection;

// The goods-line writes shared by the sales that run inside a caller's transaction; each
// stops at the first failed statement and returns false.

// Lowers each line's 商品 stock by its quantity from the stored value. Stock is a decimal
// text: the stored value is read and the difference written as text, so that a sale made
// meanwhile at another till is not overwritten. A goods row that has gone is skipped.
bool LowerStockOfLines(DatabaseConnection &connection, const QVector<DetailLine> &lines);

// One 酒水账单 row per goods line under the visit's serial.
bool InsertDrinkBillRows(DatabaseConnection &connection, const QVector<DetailLine> &lines,
                         const QString &serial);
