#include "sales/SalesQueries.h"

#include "data/Database.h"
#include "data/LiteralLike.h"
#include "sales/SalesLog.h"

namespace {

bool Opened(Recordset &recordset, bool opened, const char *what)
{
    if (!opened)
        qCWarning(lcSales) << "reading" << what << "failed:" << recordset.LastError();
    return opened;
}

} // namespace

bool OpenGoodsForPick(Recordset &goods, const QString &searchText)
{
    if (searchText.isEmpty())
        return Opened(goods, goods.Open(QStringLiteral("商品")), "the goods");
    return Opened(goods,
                  goods.Open(QStringLiteral("SELECT * FROM 商品 WHERE 拼音 LIKE ? ESCAPE '\\' "
                                            "ORDER BY 编号"),
                             {ContainsLikePattern(searchText)}),
                  "the goods");
}

bool OpenMembersByCard(Recordset &members, const QString &card)
{
    // Equality, not LIKE: a card is its member's card exactly, letter case included.
    return Opened(
        members,
        members.Open(QStringLiteral("SELECT * FROM 会员 WHERE 卡号 = ? ORDER BY id"), {card}),
        "the members");
}

// A serial is matched whole and exactly, by equality, so that the index on 流水编号 finds the
// visit's rows without reading every bill.
bool OpenBillRowsOfSerial(Recordset &bills, const QString &serial)
{
    return Opened(
        bills,
        bills.Open(QStringLiteral("SELECT * FROM 账单 WHERE 流水编号 = ? ORDER BY 编号"), {serial}),
        "the bills");
}

bool OpenGoodsLinesOfSerial(Recordset &goodsLines, const QString &serial)
{
    return Opened(
        goodsLines,
        goodsLines.Open(QStringLiteral("SELECT * FROM 酒水账单 WHERE 流水编号 = ? ORDER BY 编号"),
                        {serial}),
        "the goods lines");
}
