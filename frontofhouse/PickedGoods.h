#pragma once

#include <QString>

// The goods row last double-clicked in a sales window's goods list, its columns 0 to 6.
struct PickedGoods
{
    QString goodsId; // 编号
    QString goodsName; // 商品名称; the merge key of the goods lines
    QString goodsPrice; // 商品价格; the line amount once the keypad accepted a quantity
    QString stockQuantity; // 数量 when the goods list was filled
    QString goodsUnit; // 单位
    QString supplierName; // 提供商姓名
    QString supplierPhone; // 提供商电话
};

// One record per sales window, alive for the whole run; the keypads read them at their OK.
extern PickedGoods openTablePickedGoods;
extern PickedGoods purchasePickedGoods;
