#pragma once

#include <QString>

// One goods line of a sale as the sales windows hold it: all cells texts.
struct DetailLine
{
    QString goodsId;
    QString goodsName;
    QString amount;
    QString quantity;
    QString unit;
    QString stockSeen;

    bool operator==(const DetailLine &) const = default;
};
