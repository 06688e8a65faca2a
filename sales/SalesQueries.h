#pragma once

#include "sales/SelectedVisit.h"

#include <QList>
#include <QString>
#include <optional>

class DatabaseConnection;
class Recordset;
struct FloorTable;

// The reads the sales windows fill their lists from, each opened on the recordset given.
// Typed texts are matched literally: "%" and "_" match only themselves.

// Every 商品 row when the search text is empty (also those without 拼音), else those whose
// 拼音 contains the text; ascending 编号.
bool OpenGoodsForPick(Recordset &goods, const QString &searchText);

// The members whose 卡号 is the card; ascending id.
bool OpenMembersByCard(Recordset &members, const QString &card);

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

// Every 桌台 row, in key order.
bool OpenTables(Recordset &tables);
