#pragma once

#include "sales/PosTicket.h"

#include <QString>

// One print job each, with the texts of currentSettings.
void PrintPosTicket(const PosTicket &ticket);
void PrintOpenTableTicket(const PosTicket &ticket);
void PrintPurchaseTicket(const PosTicket &ticket);

// Reprints a table's ticket when its status is in use or timed out; a vacant, disabled or
// reserved table is refused with a message, any other status does nothing.
void ReprintTicket(const QString &status, const PosTicket &ticket);
