#pragma once

#include <QString>

// The texts kept in 桌台.状态 that the floor knows. SQL binds them as parameters; no
// statement spells them out.
inline const QString TableVacant = QStringLiteral("虚席以待");
inline const QString TableInUse = QStringLiteral("使用中");
inline const QString TableTimedOut = QStringLiteral("超时了");
inline const QString TableReserved = QStringLiteral("预留中");
inline const QString TableDisabled = QStringLiteral("停用中");

// Whether the text is one of the five statuses above.
bool IsKnownTableStatus(const QString &status);

// Picture numbers in the order above; any other status text has no picture.
inline constexpr int noTablePicture = -1;
int TableStatusPicture(const QString &status);
