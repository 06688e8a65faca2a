#pragma once

#include "sales/SaleGoodsLines.h"

#include <QString>
#include <QVector>
#include <optional>

class DatabaseConnection;
class Recordset;

// One member found by card, all texts as stored.
struct MemberCardRow
{
    QString id; // id
    QString card; // 卡号
    QString name; // 姓名
    QString points; // 消费积分
    QString visits; // 消费次数
    QString spending; // 消费金额

    bool operator==(const MemberCardRow &) const = default;
};

// The reads the sales windows fill their lists from.
// Typed texts are matched literally: "%" and "_" match only themselves.

// Every 商品 row when the search text is empty (also those without 拼音), else those whose
// 拼音 contains the text; ascending 编号. Empty, after logging, when the read fails.
QVector<GoodsPickRow> ReadGoodsForPick(DatabaseConnection &connection, const QString &searchText);

// The members whose 卡号 is the card; ascending id. nullopt, after logging, when the read
// fails.
std::optional<QVector<MemberCardRow>> ReadMembersByCard(DatabaseConnection &connection,
                                                        const QString &card);

// The bill rows and the goods lines of a visit's serial; ascending 编号.
bool OpenBillRowsOfSerial(Recordset &bills, const QString &serial);
bool OpenGoodsLinesOfSerial(Recordset &goodsLines, const QString &serial);
