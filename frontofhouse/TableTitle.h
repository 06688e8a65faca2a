#pragma once

#include <QString>

// A sales window's title naming the table it works on: "购买商品窗口 - 2号桌".
inline QString TitleNamingTable(const QString &title, const QString &tableNumber)
{
    return title + QStringLiteral(" - ") + tableNumber + QStringLiteral("号桌");
}
