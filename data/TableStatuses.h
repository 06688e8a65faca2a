#pragma once

#include <QString>

// The texts kept in 桌台.状态 that the floor knows, for the front of house and the back office
// alike. SQL binds them as parameters; no statement spells them out.
inline const QString TableVacant = QStringLiteral("虚席以待");
inline const QString TableInUse = QStringLiteral("使用中");
inline const QString TableTimedOut = QStringLiteral("超时了");
inline const QString TableReserved = QStringLiteral("预留中");
inline const QString TableDisabled = QStringLiteral("停用中");
