#include "frontofhouse/DetailList.h"

#include "data/MoneySum.h"
#include "data/NumberText.h"

#include <QTreeWidget>

QVector<DetailLine> ReadDetailLines(const QTreeWidget *list)
{
    QVector<DetailLine> lines;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        lines.push_back({item->text(DetailColumn::id), item->text(DetailColumn::name),
                         item->text(DetailColumn::amount), item->text(DetailColumn::quantity),
                         item->text(DetailColumn::unit), item->text(DetailColumn::stock)});
    }
    return lines;
}

bool StockCoversQuantity(const PickedGoods &goods, const QString &quantityText)
{
    // Compared, not subtracted: a stock of "-1e19" saturates and must not overflow.
    return TextToWhole(goods.stockQuantity) >= TextToWhole(quantityText);
}

QString StockShortMessage(const PickedGoods &goods)
{
    return goods.goodsName + QStringLiteral("库存不足剩余") + goods.stockQuantity
        + QStringLiteral("\r\n请联系提供商进货\r\n") + goods.supplierName + QStringLiteral("：")
        + goods.supplierPhone;
}

void AddGoodsLine(QTreeWidget *list, PickedGoods &goods, const QString &quantityText)
{
    const double lineAmount = TextToNumber(quantityText) * TextToNumber(goods.goodsPrice);
    goods.goodsPrice = MoneyToText(lineAmount);

    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = list->topLevelItem(row);
        if (item->text(DetailColumn::name) != goods.goodsName)
            continue;
        item->setText(DetailColumn::amount,
                      MoneyToText(lineAmount + TextToNumber(item->text(DetailColumn::amount))));
        item->setText(DetailColumn::quantity,
                      NumberToText(TextToNumber(quantityText)
                                   + TextToNumber(item->text(DetailColumn::quantity))));
        return;
    }

    auto *item = new QTreeWidgetItem(list);
    item->setText(DetailColumn::id, goods.goodsId);
    item->setText(DetailColumn::name, goods.goodsName);
    item->setText(DetailColumn::amount, goods.goodsPrice);
    item->setText(DetailColumn::quantity, quantityText);
    item->setText(DetailColumn::unit, goods.goodsUnit);
    item->setText(DetailColumn::stock, goods.stockQuantity);
}

QString DetailListGoodsTotalText(const QTreeWidget *list)
{
    QStringList amounts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        amounts << list->topLevelItem(row)->text(DetailColumn::amount);
    return MoneySumText(amounts);
}
