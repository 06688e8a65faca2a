#pragma once

#include "sales/DetailLine.h"

#include <QList>
#include <QString>
#include <QVector>

struct OpenTableHandOver;
struct Purchase;
struct SelectedVisit;
struct Settings;

// One goods row of a ticket.
struct TicketGoodsLine
{
    QString name; // 商品名称
    QString quantity; // 数量
    QString amount; // line amount
};

// The paper name every ticket job asks for.
inline const QString ticketPaperName = QStringLiteral("58mm roll paper");

// Goods rows of a sale's goods lines: name, quantity and amount of each, first line first.
QList<TicketGoodsLine> TicketGoodsLines(const QVector<DetailLine> &lines);

// The exact ticket texts; line breaks are the "\r\n" pairs inside them.
// The reprint ticket of a visit: its serial, start, table number, deposit, bill total and
// goods lines.
QString PosTicketText(const SelectedVisit &visit, const Settings &settings);
// The opening ticket of the sale handed to the checkout, dated as the checkout shows it.
QString OpenTableTicketText(const OpenTableHandOver &sale, const QString &date,
                            const Settings &settings);
// The purchase ticket: this purchase's serial, goods lines and total, dated with the visit's
// start.
QString PurchaseTicketText(const Purchase &purchase, const QString &date, const Settings &settings);
