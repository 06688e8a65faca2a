#pragma once

#include "sales/DetailLine.h"

#include <QList>
#include <QString>
#include <QVector>

struct SelectedVisit;
struct Settings;

// One goods row of a ticket.
struct TicketGoodsLine
{
    QString name; // 商品名称
    QString quantity; // 数量
    QString amount; // line amount
};

// What a ticket prints, as the windows show it; each kind reads the fields it needs.
struct PosTicket
{
    QString serial; // 流水编号
    QString date; // start time (reprint, purchase) or the checkout's moment (opening)
    QString tableNumber; // 桌号
    QString deposit; // 押金
    QString diners; // 人次 (opening)
    QString adults; // 成人 (opening)
    QString children; // 儿童 (opening)
    QString total; // bill total, amount due or this purchase's drinks
    QList<TicketGoodsLine> goods;
};

// The paper name every ticket job asks for.
inline const QString ticketPaperName = QStringLiteral("58mm roll paper");

// Goods rows of a sale's goods lines: name, quantity and amount of each, first line first.
QList<TicketGoodsLine> TicketGoodsLines(const QVector<DetailLine> &lines);

// The reprint ticket of a visit: its serial, start, table number, deposit, bill total and
// the goods lines.
PosTicket TicketOfVisit(const SelectedVisit &visit, const QList<TicketGoodsLine> &goods);

// The exact ticket texts; line breaks are the "\r\n" pairs inside them.
QString PosTicketText(const PosTicket &ticket, const Settings &settings);
QString OpenTableTicketText(const PosTicket &ticket, const Settings &settings);
QString PurchaseTicketText(const PosTicket &ticket, const Settings &settings);
