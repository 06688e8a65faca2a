/*
 * Tells whether stock is low by comparing numbers parsed from text, and whether the start-up
 * warning is due by scanning 商品 for any low row.
 */
#include "office/StockLevel.h"

#include "data/Database.h"
#include "data/NumberText.h"
#include "data/Settings.h"
#include "office/OfficeLog.h"

bool IsStockLow(const QString &quantityText, const QString &alarmQuantityText)
{
    // Equal quantities count as low: "5" against "5" differs by 0.
    return TextToNumber(quantityText) - TextToNumber(alarmQuantityText) <= numberTolerance;
}

bool AnyGoodsLow(DatabaseConnection &connection, const QString &alarmQuantityText)
{
    Recordset goods;
    goods.Bind(&connection);
    if (!goods.Open(QStringLiteral("商品"))) {
        qCWarning(lcOffice) << "stock check: cannot read 商品:" << goods.LastError();
        return false;
    }
    for (; !goods.EndOfData(); goods.Next()) {
        if (IsStockLow(goods.ReadText(QStringLiteral("数量")), alarmQuantityText))
            return true;
    }
    return false;
}

bool LowStockWarningDue(DatabaseConnection &connection, const Settings &settings)
{
    // The prompt text is checked first, so no table is read while the prompt is off.
    return settings.stockAlarmPromptEnabled == QStringLiteral("真")
        && AnyGoodsLow(connection, settings.stockAlarmQuantity);
}
