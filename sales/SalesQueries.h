#pragma once

#include "sales/SaleGoodsLines.h"
#include "sales/SelectedVisit.h"

#include <QList>
#include <QString>
#include <QVector>
#include <optional>

class DatabaseConnection;
struct FloorTable;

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

// The bill rows and the goods lines of a visit's serial, each ascending 编号, read in one
// statement; nothing when the read fails (its error is logged).
struct VisitLines
{
    QList<VisitBillRow> billRows;
    QList<VisitGoodsLine> goodsLines;
};
std::optional<VisitLines> VisitLinesOfSerial(DatabaseConnection &connection, const QString &serial);

// The visit of a table as the floor read it: the table's columns from the row, the bill rows
// and goods lines of its serial from the database (one statement; none for a table without a
// serial, and a read that fails gives no rows). The first bill row is the chosen one.
SelectedVisit ReadVisitOfTable(DatabaseConnection &connection, const FloorTable &table);

// Makes the bill row with this 编号 the chosen one (its 价格 the total); an id the visit has
// not chooses none.
void ChooseBillRow(SelectedVisit &visit, const QString &billId);
