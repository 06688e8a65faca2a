#pragma once

#include <QDate>
#include <QString>

// A database the size of a restaurant's year of trade, for the tests and the benchmarks: made
// by the program's own new-database routine, then filled with deterministic rows in the forms
// the program writes them (serials of BillSerialAfter, 账单.时间 as stored date-times, amounts
// and counts as number texts, 桌台.时间 as DateTimeText). The same size gives the same rows.
struct YearOfTradeSize
{
    int bills = 100000; // over `days` days that end with lastDay, 10:00 to 22:00
    int days = 365;
    QDate lastDay = QDate(2025, 12, 31);
    int goodsLinesPerBill = 2; // 酒水账单 rows of each bill
    int goods = 10000;
    int goodsBelowAlarm = 500; // 商品.数量 below the alarm quantity of the settings (5)
    int members = 50000;
    int prizes = 1000;
    int redemptions = 5000;
    int tables = 500; // the new database's dozen tables are replaced
    int tablesInUse = 250; // hold the last bills of lastDay, "使用中"
    int olderBills = 0; // bills of the years before, at the same pace
    int olderGoodsLinesPerBill = 1;

    // The figures of a year: 100 000 bills, 200 000 goods lines, 10 000 goods (500 below the
    // alarm quantity), 50 000 members, 1 000 prizes, 5 000 redemptions, 500 tables (250 in
    // use); about 24 MB.
    static YearOfTradeSize Year();
    // The year with 1.2 million older bills: a file of about 200 MB, for the start-up.
    static YearOfTradeSize YearWithHistory();
    // Every count of the year times the factor (at least 1 where the year has any), over the
    // same 365 days.
    static YearOfTradeSize Scaled(double factor);
};

// The account and password of the default account the file is made with.
inline QString YearOfTradeAccount()
{
    return QStringLiteral("admin");
}
inline QString YearOfTradeAccountPassword()
{
    return QStringLiteral("admin123");
}

// Makes the file at path (it must not exist) with the key. On failure the reason is in *error
// and no file is left.
bool MakeYearOfTrade(const QString &path, const QString &key,
                     const YearOfTradeSize &size = YearOfTradeSize::Year(),
                     QString *error = nullptr);

// 会员.卡号 of the n-th member (1-based, also its id): eight digits.
QString YearOfTradeCard(int member);
