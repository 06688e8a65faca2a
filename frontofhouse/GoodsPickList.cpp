#include "frontofhouse/GoodsPickList.h"

#include "data/NumberText.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/PickedGoods.h"
#include "platform/MessageBox.h"
#include "sales/SalesQueries.h"

#include <QTreeWidget>

void OpenGoodsRows(const QString &searchText)
{
    OpenGoodsForPick(sharedDatabase.记录集1, searchText);
}

void FillGoodsPickList(QTreeWidget *list, const QIcon &nameIcon)
{
    Recordset &goods = sharedDatabase.记录集1;
    list->clear();
    goods.First();
    while (!goods.EndOfData()) {
        auto *row = new QTreeWidgetItem(list);
        int cell = 0;
        for (const char *column :
             {"编号", "商品名称", "商品价格", "数量", "单位", "提供商姓名", "提供商电话"})
            row->setText(cell++, goods.ReadText(QString::fromUtf8(column)));
        if (!nameIcon.isNull())
            row->setIcon(1, nameIcon);
        goods.Next();
    }
    goods.Close();
}

bool PickGoodsRow(const QTreeWidget *list, PickedGoods &picked, QWidget *messageParent)
{
    const QTreeWidgetItem *row = list->currentItem();
    if (!row)
        return false;
    picked = {row->text(0), row->text(1), row->text(2), row->text(3),
              row->text(4), row->text(5), row->text(6)};
    if (TextToWhole(picked.stockQuantity) == 0) {
        ShowMessage(picked.goodsName + QStringLiteral("库存不足现在剩余0件\r\n请联系提供商进货\r\n")
                        + picked.supplierName + QStringLiteral("：") + picked.supplierPhone,
                    MessageStyle::Information, QStringLiteral("库存不足"), messageParent);
        return false;
    }
    if (row->text(1).isEmpty()) {
        ShowMessage(QStringLiteral("亲没有选择商品噢"), MessageStyle::Information, {},
                    messageParent);
        return false;
    }
    return true;
}
