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

QVector<GoodsPickRow> ReadGoodsForPick(DatabaseConnection &connection, const QString &searchText)
{
    Recordset goods;
    goods.Bind(&connection);
    const bool opened = searchText.isEmpty()
        ? goods.Open(QStringLiteral("商品"))
        : goods.Open(QStringLiteral("SELECT * FROM 商品 WHERE 拼音 LIKE ? ESCAPE '\\' "
                                    "ORDER BY 编号"),
                     {ContainsLikePattern(searchText)});
    QVector<GoodsPickRow> rows;
    if (!Opened(goods, opened, "the goods"))
        return rows;
    for (; !goods.EndOfData(); goods.Next()) {
        const auto text
            = [&](const char *column) { return goods.ReadText(QString::fromUtf8(column)); };
        rows.push_back({text("编号"), text("商品名称"), text("商品价格"), text("数量"),
                        text("单位"), text("提供商姓名"), text("提供商电话")});
    }
    return rows;
}

std::optional<QVector<MemberCardRow>> ReadMembersByCard(DatabaseConnection &connection,
                                                        const QString &card)
{
    Recordset members;
    members.Bind(&connection);
    // Equality, not LIKE: a card is its member's card exactly, letter case included.
    if (!Opened(
            members,
            members.Open(QStringLiteral("SELECT * FROM 会员 WHERE 卡号 = ? ORDER BY id"), {card}),
            "the members"))
        return std::nullopt;
    QVector<MemberCardRow> rows;
    for (; !members.EndOfData(); members.Next()) {
        const auto text
            = [&](const char *column) { return members.ReadText(QString::fromUtf8(column)); };
        rows.push_back({text("id"), text("卡号"), text("姓名"), text("消费积分"), text("消费次数"),
                        text("消费金额")});
    }
    return rows;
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
