/*
 * Holds the program-wide copy of the settings row and reads that row's columns as texts.
 * ReadSettings works on a recordset the caller has already opened and positioned, while
 * ReadSettingsPrices opens 设置 on the given connection itself and reads three prices afresh,
 * independent of currentSettings.
 */
#include "data/Settings.h"

#include "data/DataLog.h"
#include "data/Database.h"

// Replaced as a whole by LoadCurrentSettings; read by the rest of the program.
Settings currentSettings;

Settings ReadSettings(const Recordset &recordset)
{
    Settings settings;
    // No current row leaves every member an empty text.
    if (recordset.EndOfData())
        return settings;
    // Each column is read through ReadText, so a missing column gives an empty text and a stored
    // number its NumberToText form.
    auto read = [&recordset](const char16_t *column) {
        return recordset.ReadText(QString::fromUtf16(column));
    };
    // The 26 columns in the order of the record; 押金 is read by its windows directly.
    settings.shopName = read(u"店名");
    settings.adultPrice = read(u"成人");
    settings.childPrice = read(u"儿童");
    settings.autoPrintTicket = read(u"是否打印");
    settings.tableTextColour = read(u"桌号颜色");
    settings.diningTimeLimitHours = read(u"设置限时");
    settings.timeoutAlarmEnabled = read(u"托盘提示");
    settings.ticketTitle = read(u"POS标题");
    settings.ticketBottomInfo = read(u"POS底行1");
    settings.ticketHotline = read(u"POS底行");
    settings.ticketOtherInfo = read(u"POS其它信息");
    settings.ticketSeparator = read(u"换行标线");
    settings.pointsPerAmount = read(u"积分金额比");
    settings.stockAlarmQuantity = read(u"库存报警数");
    settings.stockAlarmPromptEnabled = read(u"库存报警是否提示");
    settings.ticketCopies = read(u"打印页数");
    settings.mailProviderName = read(u"服务器地址");
    settings.mailServerPort = read(u"服务器端口");
    settings.mailAccount = read(u"服务器帐号");
    settings.mailPassword = read(u"服务器密码");
    settings.mailSubject = read(u"邮件主题");
    settings.ownerMailAddress = read(u"老板邮箱");
    settings.mailSendTime = read(u"等待的时间");
    settings.mailAttachStockAlarm = read(u"报警附件");
    settings.mailAttachBills = read(u"账单附件");
    settings.mailEnabled = read(u"是否开启邮件发送");
    return settings;
}

// A recordset of its own on the given connection, so the prices are read from the file now rather
// than taken from currentSettings.
SettingsPrices ReadSettingsPrices(DatabaseConnection &connection)
{
    Recordset recordset;
    recordset.Bind(&connection);
    SettingsPrices prices;
    // An open that fails is logged and leaves empty texts; a table with no row leaves them too,
    // without a log line.
    if (!recordset.Open(QStringLiteral("设置")))
        qCWarning(lcData) << "the prices of the settings not read:" << recordset.LastError();
    else if (!recordset.EndOfData())
        prices = {recordset.ReadText(QStringLiteral("成人")),
                  recordset.ReadText(QStringLiteral("儿童")),
                  recordset.ReadText(QStringLiteral("押金"))};
    return prices;
}
