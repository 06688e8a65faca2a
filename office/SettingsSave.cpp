/*
 * Writes the settings window's values to the single 设置 row and vets or converts a few of them.
 * SaveSettingsRow binds parameters in the order of its UPDATE's placeholders. The mail checks
 * guard the two address boxes, and the colour pair turns 桌号颜色 text into a 24-bit number and back.
 */
#include "office/SettingsSave.h"

#include "data/Booleans.h"
#include "data/Database.h"
#include "data/NumberText.h"
#include "office/OfficeLog.h"

#include <QRegularExpression>

bool SaveSettingsRow(DatabaseConnection &connection, const Settings &values,
                     const SettingsPrices &prices)
{
    // NULLIF turns an empty password into NULL, which COALESCE replaces by the stored one.
    const QString sql = QStringLiteral(
        "UPDATE 设置 SET 店名 = ?, 成人 = ?, 儿童 = ?, 押金 = ?, 是否打印 = ?, 托盘提示 = ?, "
        "桌号颜色 = ?, 设置限时 = ?, POS标题 = ?, POS底行1 = ?, POS底行 = ?, POS其它信息 = ?, "
        "换行标线 = ?, 积分金额比 = ?, 库存报警数 = ?, 打印页数 = ?, 库存报警是否提示 = ?, "
        "服务器地址 = ?, 服务器端口 = ?, 服务器帐号 = ?, "
        "服务器密码 = COALESCE(NULLIF(?, ''), 服务器密码), 邮件主题 = ?, 老板邮箱 = ?, "
        "等待的时间 = ?, 报警附件 = ?, 账单附件 = ?, 是否开启邮件发送 = ? WHERE 编号 = 1");
    // The order must match the ? marks one for one: 27 values, with the prices 2nd to 4th and the
    // mail password 21st, inside COALESCE.
    const QVariantList parameters = {
        values.shopName,
        prices.adultPrice,
        prices.childPrice,
        prices.depositPerDiner,
        values.autoPrintTicket,
        values.timeoutAlarmEnabled,
        values.tableTextColour,
        values.diningTimeLimitHours,
        values.ticketTitle,
        values.ticketBottomInfo,
        values.ticketHotline,
        values.ticketOtherInfo,
        values.ticketSeparator,
        values.pointsPerAmount,
        values.stockAlarmQuantity,
        values.ticketCopies,
        values.stockAlarmPromptEnabled,
        values.mailProviderName,
        values.mailServerPort,
        values.mailAccount,
        values.mailPassword,
        values.mailSubject,
        values.ownerMailAddress,
        values.mailSendTime,
        values.mailAttachStockAlarm,
        values.mailAttachBills,
        values.mailEnabled,
    };
    if (!connection.Execute(sql, parameters)) {
        qCWarning(lcOffice) << "settings not saved:" << connection.LastError();
        return false;
    }
    // A statement that ran but changed no row is taken as a missing row 1, and it is answered with
    // false just like a failed statement.
    if (connection.ChangedRows() == 0) {
        qCWarning(lcOffice) << "settings not saved: no 设置 row with 编号 1";
        return false;
    }
    return true;
}

bool IsMailAddress(const QString &text)
{
    static const QRegularExpression address(QStringLiteral(
        "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
        "@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    return address.match(text).hasMatch();
}

QString MailSettingsProblem(const Settings &values)
{
    // With mail off nothing is checked. Otherwise only the first bad box is named: the account
    // before the owner's address.
    if (!IsTrueText(values.mailEnabled))
        return {};
    if (!IsMailAddress(values.mailAccount))
        return QStringLiteral(
            "服务器帐号不是邮箱地址，设置没有保存。\r\n请填写完整的邮箱地址，例如 name@qq.com");
    if (!IsMailAddress(values.ownerMailAddress))
        return QStringLiteral(
            "老板邮箱号不是邮箱地址，设置没有保存。\r\n请填写完整的邮箱地址，例如 name@qq.com");
    return {};
}

quint32 ColourNumberFromText(const QString &text)
{
    // Keeps the low 24 bits: "16777215" gives 0xFFFFFF, "16777216" gives 0.
    return quint32(quint64(TextToWhole(text)) & 0xFFFFFF);
}

QString ColourNumberToText(quint32 number)
{
    return QString::number(number & 0xFFFFFF);
}
