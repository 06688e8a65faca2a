/*
 * Keeps a sale's goods lines merged by goods 编号 and checks each pick against the stock seen when
 * the goods were read. Amounts and quantities are stored as texts and read again as numbers on
 * each change, and the total is summed from the line amounts by MoneySumText.
 */
#include "sales/SaleGoodsLines.h"

#include "data/MoneySum.h"
#include "data/NumberText.h"

#include <QStringList>

#include <algorithm>

bool HasStockLeft(const GoodsPickRow &goods)
{
    // The stock is truncated to a whole number, so a stock of "0.5" counts as none left.
    return TextToWhole(goods.stockQuantity) != 0;
}

QString NoStockMessage(const GoodsPickRow &goods)
{
    return goods.goodsName + QStringLiteral("库存不足现在剩余0件\r\n请联系提供商进货\r\n")
        + goods.supplierName + QStringLiteral("：") + goods.supplierPhone;
}

QString StockShortMessage(const GoodsPickRow &goods)
{
    return goods.goodsName + QStringLiteral("库存不足剩余") + goods.stockQuantity
        + QStringLiteral("\r\n请联系提供商进货\r\n") + goods.supplierName + QStringLiteral("：")
        + goods.supplierPhone;
}

bool SaleGoodsLines::StockCovers(const GoodsPickRow &goods, const QString &quantityText) const
{
    const auto line = std::find_if(lines.cbegin(), lines.cend(), [&](const DetailLine &held) {
        return held.goodsId == goods.goodsId;
    });
    // A negative quantity held on the line counts as 0.
    const qint64 held = line == lines.cend() ? 0 : std::max<qint64>(TextToWhole(line->quantity), 0);
    // For example, with a stock of 10 and 7 already held, a quantity of 3 passes and 4 fails.
    const qint64 stock = TextToWhole(goods.stockQuantity);
    // Compared, not added: a stock of "1e19" saturates and must not overflow.
    return held <= stock && TextToWhole(quantityText) <= stock - held;
}

void SaleGoodsLines::Add(const GoodsPickRow &goods, const QString &quantityText)
{
    // On a merge the numbers are added and then written back as texts: a line holding 2 at 10 that
    // gets 3 more becomes quantity 2+3 and amount 20+30.
    const double lineAmount = TextToNumber(quantityText) * TextToNumber(goods.goodsPrice);
    for (DetailLine &line : lines) {
        if (line.goodsId != goods.goodsId)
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
