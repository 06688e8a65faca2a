#pragma once

#include "sales/TableStatus.h"

#include <QIcon>

// The 100 x 100 picture of a picture number (TableStatusPicture); a null icon for
// noTablePicture.
QIcon TableStatusIcon(int picture);

// The small picture of the floor's goods list (15 x 15).
QIcon FloorGoodsIcon();

// What a TableList row keeps besides its caption (the table number).
inline constexpr int tableListStatusRole = Qt::UserRole; // 状态
inline constexpr int tableListTimeRole = Qt::UserRole + 1; // 时间
inline constexpr int tableListPictureRole = Qt::UserRole + 2; // picture number
