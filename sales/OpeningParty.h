#pragma once

#include "data/Settings.h"
#include "sales/OpenTableHandOver.h"
#include "sales/SaleGoodsLines.h"

#include <QString>
#include <optional>

// A party being seated at a table, as the open-table window gathers it: the adults and
// children typed, the goods lines, and the amounts these make at the prices of 设置. A count
// is taken as typed; an amount reads as the empty text until what it is made of was first
// given (no count, no goods yet), as the window shows it before any input.
class OpeningParty
{
public:
    explicit OpeningParty(SettingsPrices prices = {}) : prices(std::move(prices)) { }

    void TypeAdults(const QString &typed);
    void TypeChildren(const QString &typed);
    void AddGoods(const GoodsPickRow &goods, const QString &quantity);
    void RemoveGoodsAt(int row);

    const SaleGoodsLines &GoodsLines() const { return goods; }

    // Whether both counts are empty or whole numbers from 0 to 9999.
    bool CountsAreValid() const;

    QString Adults() const; // the adults as handed on: "007" is "7"
    QString Children() const;
    QString Diners() const; // adults + children
    QString TableAmount() const; // adults × adult price + children × child price
    QString GoodsTotal() const; // the goods lines' total
    QString Deposit() const; // diners × deposit per diner
    QString AmountDue() const; // goods + table + deposit

    // The amounts, counts and goods as the checkout takes them.
    OpenTableHandOver HandOver(const QString &tableId, const QString &tableNumber,
                               const QString &serial) const;

private:
    bool AnyCountTyped() const { return adults || children; }

    SettingsPrices prices;
    std::optional<QString> adults; // as typed; nullopt until first typed
    std::optional<QString> children;
    bool totalled = false; // a count or the goods changed at least once
    SaleGoodsLines goods;
};
