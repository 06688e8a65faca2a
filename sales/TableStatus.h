#pragma once

#include <QIcon>
#include <QString>

// The texts kept in 桌台.状态 that the floor knows, each with its picture on the floor.
inline const QString TableVacant = QStringLiteral("虚席以待");
inline const QString TableInUse = QStringLiteral("使用中");
inline const QString TableTimedOut = QStringLiteral("超时了");
inline const QString TableReserved = QStringLiteral("预留中");
inline const QString TableDisabled = QStringLiteral("停用中");

// Picture numbers in the order above; any other status text has no picture.
inline constexpr int noTablePicture = -1;
int TableStatusPicture(const QString &status);

// The 100 x 100 picture of a picture number; a null icon for noTablePicture.
QIcon TableStatusIcon(int picture);

// The small picture of the floor's goods list (15 x 15).
QIcon FloorGoodsIcon();

// What a TableList row keeps besides its caption (the table number).
inline constexpr int tableListStatusRole = Qt::UserRole; // 状态
inline constexpr int tableListTimeRole = Qt::UserRole + 1; // 时间
inline constexpr int tableListPictureRole = Qt::UserRole + 2; // picture number
