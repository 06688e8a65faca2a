#pragma once

#include <QString>

class DatabaseConnection;
class Recordset;

// In-memory copy of the single 设置 row (编号 1); every member is the column's text.
struct Settings
{
    QString shopName; // 店名
    QString adultPrice; // 成人
    QString childPrice; // 儿童
    QString autoPrintTicket; // 是否打印
    QString tableTextColour; // 桌号颜色
    QString diningTimeLimitHours; // 设置限时
    QString timeoutAlarmEnabled; // 托盘提示
    QString ticketTitle; // POS标题
    QString ticketBottomInfo; // POS底行1
    QString ticketHotline; // POS底行
    QString ticketOtherInfo; // POS其它信息
    QString ticketSeparator; // 换行标线
    QString pointsPerAmount; // 积分金额比
    QString stockAlarmQuantity; // 库存报警数
    QString stockAlarmPromptEnabled; // 库存报警是否提示
    QString ticketCopies; // 打印页数
    QString mailProviderName; // 服务器地址
    QString mailServerPort; // 服务器端口
    QString mailAccount; // 服务器帐号
    QString mailPassword; // 服务器密码
    QString mailSubject; // 邮件主题
    QString ownerMailAddress; // 老板邮箱
    QString mailSendTime; // 等待的时间
    QString mailAttachStockAlarm; // 报警附件
    QString mailAttachBills; // 账单附件
    QString mailEnabled; // 是否开启邮件发送
};

// Reads the 26 columns of the recordset's current row, in order; a row that cannot be read
// leaves empty texts.
Settings ReadSettings(const Recordset &recordset);

extern Settings currentSettings;

// 成人, 儿童 and 押金 as 设置 stores them, read afresh by the windows that open a visit or
// edit the settings.
struct SettingsPrices
{
    QString adultPrice; // 成人
    QString childPrice; // 儿童
    QString depositPerDiner; // 押金
};

// Reads the three prices of 设置's row on the connection; empty texts (and a log line) when
// 设置 cannot be read, empty texts when it holds no row.
SettingsPrices ReadSettingsPrices(DatabaseConnection &connection);
