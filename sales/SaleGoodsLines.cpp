#include "sales/SaleGoodsLines.h"

#include "data/MoneySum.h"
#include "data/NumberText.h"

#include <QStringList>

bool HasStockLeft(const GoodsPickRow &goods)
{
    return TextToWhole(goods.stockQuantity) != 0;
}

QString NoStockMessage(const GoodsPickRow &goods)
{
    return goods.goodsName + QStringLiteral("库存不足现在剩余0件\r\n请联系提供商进货\r\n")
        + goods.supplierName + QStringLiteral("：") + goods.supplierPhone;
}

bool StockCoversQuantity(const GoodsPickRow &goods, const QString &quantityText)
{
    // Compared, not subtracted: a stock of "-1e19" saturates and must not overflow.
    return TextToWhole(goods.stockQuantity) >= TextToWhole(quantityText);
}

QString StockShortMessage(const GoodsPickRow &goods)
{
    return goods.goodsName + QStringLiteral("库存不足剩余") + goods.stockQuantity
        + QStringLiteral("\r\n请联系提供商进货\r\n") + goods.supplierName + QStringLiteral("：")
        + goods.supplierPhone;
}

void SaleGoodsLines::Add(const GoodsPickRow &goods, const QString &quantityText)
{
    const double lineAmount = TextToNumber(quantityText) * TextToNumber(goods.goodsPrice);
    for (DetailLine &line : lines) {
        if (line.goodsName != goods.goodsName)
            continue;
        line.amount = MoneyToText(lineAmount + TextToNumber(line.amount));
        line.quantity = NumberToText(TextToNumber(quantityText) + TextToNumber(line.quantity));
        return;
    }
    lines.push_back({goods.goodsId, goods.goodsName, MoneyToText(lineAmount), quantityText,
                     goods.goodsUnit, goods.stockQuantity});
}

void SaleGoodsLines::RemoveAt(int row)
{
    if (row >= 0 && row < lines.size())
        lines.remove(row);
}

QString SaleGoodsLines::TotalText() const
{
    QStringList amounts;
    for (const DetailLine &line : lines)
        amounts << line.amount;
    return MoneySumText(amounts);
}
