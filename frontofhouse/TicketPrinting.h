#pragma once

#include "sales/PosTicket.h"

#include <QString>
#include <QtGlobal>

class QWidget;

// Each prints with the texts of currentSettings, off the UI thread (PrintJobs), and returns at
// once. When the ticket is not printed (no printer available, the job could not start, or the
// print server did not take it within PrintJobs::timeLimitMs) the cashier reads
// ShowTicketNotPrinted; the sale it belongs to stays stored.
void PrintOpenTableTickets(const OpenTableHandOver &sale, const QString &date, qint64 copies);
void PrintPurchaseTicket(const Purchase &purchase, const QString &date);

// Tells the cashier that a ticket was not printed; the sale it belongs to stays stored.
void ShowTicketNotPrinted(QWidget *parent = nullptr);

// Reprints a visit's ticket when its table's status is in use or timed out; a vacant,
// disabled or reserved table is refused with a message, any other status does nothing.
void ReprintTicket(const SelectedVisit &visit);
