#pragma once

#include "sales/PosTicket.h"

class QWidget;

// One print job each, with the texts of currentSettings.
void PrintPosTicket(const PosTicket &ticket);
void PrintOpenTableTicket(const PosTicket &ticket);
void PrintPurchaseTicket(const PosTicket &ticket);

// The reprint ticket as the main window's selected-table panel shows it now: the labels
// 流水, 开始时间, 标签1, 押金, 合计金额 and the goods list 商品明细表.
PosTicket SelectedTablePanelTicket(const QWidget &mainWindow);

// Reprints the selected table's ticket when its status (label 标签2) is in use or timed
// out; a vacant, disabled or reserved table is refused with a message, any other status
// does nothing.
void ReprintTicket(const QWidget &mainWindow);

// The table menu's entry 打印.
void PrintMenuClicked(const QWidget &mainWindow);
