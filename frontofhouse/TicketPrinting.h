#pragma once

#include "sales/PosTicket.h"

#include <QString>

class QWidget;

// One print job each, with the texts of currentSettings; false when nothing was printed (no
// printer available, or the job could not start).
bool PrintPosTicket(const PosTicket &ticket);
bool PrintOpenTableTicket(const PosTicket &ticket);
bool PrintPurchaseTicket(const PosTicket &ticket);

// Tells the cashier that a ticket was not printed; the sale it belongs to stays stored.
void ShowTicketNotPrinted(QWidget *parent = nullptr);

// Reprints a table's ticket when its status is in use or timed out; a vacant, disabled or
// reserved table is refused with a message, any other status does nothing.
void ReprintTicket(const QString &status, const PosTicket &ticket);
