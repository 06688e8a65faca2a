/*
 * Computes the open-table window's counts and amounts from OpeningParty's state. Each Type, Add or
 * Remove call stores its input and sets totalled, and each getter works its text out again from
 * adults, children, the goods lines and the prices, so no amount is cached. Diners and TableAmount
 * stay empty until a count was typed, and GoodsTotal, Deposit and AmountDue stay empty until any
 * input at all. HandOver gathers these texts for the checkout.
 */
#include "sales/OpeningParty.h"

#include "data/NumberText.h"

namespace {

constexpr qint64 largestDinerCount = 9999;

// An empty box counts as valid; any other text must be a whole number from 0 to 9999, so "10000"
// fails.
bool IsDinerCount(const QString &typed)
{
    if (typed.isEmpty())
        return true;
    if (!IsWholeNumberText(typed))
        return false;
    const qint64 count = TextToWhole(typed);
    return count >= 0 && count <= largestDinerCount;
}

// A count typed with leading zeros is handed on as its number; an empty box stays empty.
QString CountText(const std::optional<QString> &typed)
{
    // An untyped box and an empty one both give the empty text; any other text is read again as a
    // whole number, which drops leading zeros.
    if (!typed || typed->isEmpty())
        return {};
    return QString::number(TextToWhole(*typed));
}

// The amount of one kind of diner, rounded to the cent; empty before the count was typed.
QString CountAmount(const std::optional<QString> &typed, const QString &price)
{
    // Only an untyped box (nullopt) gives the empty text; any typed text, even one cleared later,
    // is multiplied by the price.
    if (!typed)
        return {};
    return MoneyToText(TextToNumber(*typed) * TextToNumber(price));
}

double Number(const std::optional<QString> &typed)
{
    // An untyped count adds nothing to the diners.
    return typed ? TextToNumber(*typed) : 0;
}

} // namespace

void OpeningParty::TypeAdults(const QString &typed)
{
    adults = typed;
    totalled = true;
}

void OpeningParty::TypeChildren(const QString &typed)
{
    children = typed;
    totalled = true;
}

void OpeningParty::AddGoods(const GoodsPickRow &picked, const QString &quantity)
{
    goods.Add(picked, quantity);
    totalled = true;
}

void OpeningParty::RemoveGoodsAt(int row)
{
    goods.RemoveAt(row);
    totalled = true;
}

bool OpeningParty::CountsAreValid() const
{
    return IsDinerCount(adults.value_or(QString())) && IsDinerCount(children.value_or(QString()));
}

QString OpeningParty::Adults() const
{
    return CountText(adults);
}

QString OpeningParty::Children() const
{
    return CountText(children);
}

QString OpeningParty::Diners() const
{
    if (!AnyCountTyped())
        return {};
    return NumberToText(Number(adults) + Number(children));
}

QString OpeningParty::TableAmount() const
{
    if (!AnyCountTyped())
        return {};
    // Each kind is rounded to the cent before the two are added.
    return MoneyToText(TextToNumber(CountAmount(adults, prices.adultPrice))
                       + TextToNumber(CountAmount(children, prices.childPrice)));
}

QString OpeningParty::GoodsTotal() const
{
    return totalled ? goods.TotalText() : QString();
}

QString OpeningParty::Deposit() const
{
    if (!totalled)
        return {};
    // Built on the Diners text, so the deposit always follows the diner count the window shows.
    return MoneyToText(TextToNumber(Diners()) * TextToNumber(prices.depositPerDiner));
}

QString OpeningParty::AmountDue() const
{
    // Before any input all three parts are empty, and the amount due stays empty with them.
    if (!totalled)
        return {};
    // Each part enters as the text shown.
    return MoneyToText(TextToNumber(GoodsTotal()) + TextToNumber(TableAmount())
                       + TextToNumber(Deposit()));
}

OpenTableHandOver OpeningParty::HandOver(const QString &tableId, const QString &tableNumber,
                                         const QString &serial) const
{
    // Every amount and count is taken from the getters at the moment of the call, so the hand-over
    // matches what the window shows then.
    OpenTableHandOver handOver;
    handOver.tableId = tableId;
    handOver.amountDue = AmountDue();
    handOver.deposit = Deposit();
    handOver.serial = serial;
    handOver.adults = Adults();
    handOver.children = Children();
    handOver.tableNumber = tableNumber;
    handOver.diners = Diners();
    handOver.lines = goods.Lines();
    return handOver;
}
