#pragma once

#include <QList>
#include <QString>

class QAbstractItemModel;
class QWidget;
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

// Goods rows of a goods list (a DetailList or the main window's goods list): name from
// column 1, amount from column 2, quantity from column 3, top row first.
QList<TicketGoodsLine> TicketGoodsLines(const QAbstractItemModel &goodsList);

// The exact ticket texts; line breaks are the "\r\n" pairs inside them.
QString PosTicketText(const PosTicket &ticket, const Settings &settings);
QString OpenTableTicketText(const PosTicket &ticket, const Settings &settings);
QString PurchaseTicketText(const PosTicket &ticket, const Settings &settings);

// One print job each, with the texts of currentSettings; false when nothing was printed (no
// printer available, or the job could not start).
bool PrintPosTicket(const PosTicket &ticket);
bool PrintOpenTableTicket(const PosTicket &ticket);
bool PrintPurchaseTicket(const PosTicket &ticket);

// Tells the cashier that a ticket was not printed; the sale it belongs to stays stored.
void ShowTicketNotPrinted(QWidget *parent = nullptr);

// The reprint ticket as the main window's selected-table panel shows it now: the labels
// 流水, 开始时间, 标签1, 押金, 合计金额 and the goods list 商品明细表.
PosTicket SelectedTablePanelTicket(const QWidget &mainWindow);

// Reprints the selected table's ticket when its status (label 标签2) is in use or timed
// out; a vacant, disabled or reserved table is refused with a message, any other status
// does nothing.
void ReprintTicket(const QWidget &mainWindow);

// The table menu's entry 打印.
void PrintMenuClicked(const QWidget &mainWindow);
