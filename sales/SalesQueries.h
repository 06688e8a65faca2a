#pragma once

#include <QString>

class Recordset;

// The reads the sales windows fill their lists from, each opened on the recordset given.
// Typed texts are matched literally: "%" and "_" match only themselves.

// Every 商品 row when the search text is empty (also those without 拼音), else those whose
// 拼音 contains the text; ascending 编号.
bool OpenGoodsForPick(Recordset &goods, const QString &searchText);

// The members whose 卡号 is the card; ascending id.
bool OpenMembersByCard(Recordset &members, const QString &card);

// The bill rows and the goods lines of a visit's serial; ascending 编号.
bool OpenBillRowsOfSerial(Recordset &bills, const QString &serial);
bool OpenGoodsLinesOfSerial(Recordset &goodsLines, const QString &serial);
