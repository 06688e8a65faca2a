#pragma once

#include "sales/DetailLine.h"

#include <QString>
#include <QVector>

// The values the open-table window hands to the checkout, and that must still hold when
// the payment is taken.
struct OpenTableHandOver
{
    QString tableId; // 桌台.编号 of the table being opened
    QString amountDue; // 合计
    QString deposit; // 押金
    QString serial; // 自动编号
    QString adults; // 透明标签3
    QString children; // 透明标签5
    QString tableNumber; // 桌号
    QString diners; // 标签6
    QVector<DetailLine> lines;

    bool operator==(const OpenTableHandOver &) const = default;
};
