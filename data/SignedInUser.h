#pragma once

#include <QString>
#include <QVector>

// The fourteen rights of an account, in the order of the 操作权限 text.
enum class PermissionItem {
    PermTableNumberMenu = 1, // 桌号管理
    PermSettings, // 系统设置
    PermBackup, // 备份数据库
    PermRestore, // 恢复数据库
    PermCompact, // 压缩数据库
    PermBillViewer, // 账单查看
    PermGoods, // 商品管理
    PermPrizes, // 奖品管理
    PermIssueCard, // 开卡
    PermChangeCard, // 换卡补卡
    PermRedeem, // 积分兑换
    PermStockAlarm, // 库存报警
    PermAccounts, // 权限管理
    PermTableNumberTool, // 桌号管理 (tool-bar entry)
};

inline constexpr int permissionItemCount = 14;

// The 操作权限 text split at "|": the pieces before the final "|", item 1 first.
QVector<QString> SplitPermissionFlags(const QString &flagsText);

// A flag that is 0 (within 1e-7), empty, non-numeric or missing denies its item.
bool IsPermitted(const QVector<QString> &permissions, PermissionItem item);

struct SignedInUser
{
    QString userName; // 用户姓名
    QString userType; // 类型
    QVector<QString> permissions; // PermissionFlags, item 1 first
};

extern SignedInUser currentUser;
