/*
 * Builds an encrypted database the size of a year of trade. MakeYearOfTrade first creates the file
 * with CreateNewDatabase and closes the program's handle on it. It then reopens the file with the
 * SQLCipher key, and Fill writes goods, tables, older and current bills, members, prizes and
 * redemptions in one transaction. Every insert goes through a Filler, which keeps the first error
 * and makes all later binds and steps do nothing. Each section draws from its own fixed-seed
 * Random, so the same size always yields the same rows. Changing the order of random draws changes
 * every later row. On any failure the file and its journal are removed.
 */
#include "YearOfTrade.h"

#include "data/Database.h"
#include "data/DateTimeText.h"
#include "data/NewDatabase.h"
#include "data/NumberText.h"
#include "sales/BillSerialNumber.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

// The codec macro must be defined before the SQLCipher header is included, so that the header
// declares sqlite3_key.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace {

// splitmix64: the same sequence on every machine and library.
class Random
{
public:
    explicit Random(std::uint64_t seed) : state(seed) { }
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. bound - 1
    int Below(int bound) { return bound > 0 ? int(Next() % std::uint64_t(bound)) : 0; }

private:
    std::uint64_t state;
};

struct GoodsKind
{
    const char16_t *name;
    const char *pinyin;
    const char16_t *unit;
    // For example 80 is 8.0 yuan; it is written out as NumberToText(price / 10.0).
    int price; // in tenths of a yuan
};

const GoodsKind goodsKinds[] = {
    {u"啤酒", "pj", u"瓶", 80},    {u"可乐", "kl", u"听", 50},    {u"雪碧", "xb", u"听", 50},
    {u"橙汁", "cz", u"扎", 250},   {u"矿泉水", "ksq", u"瓶", 30}, {u"红酒", "hj", u"瓶", 1280},
    {u"白酒", "bj", u"瓶", 680},   {u"绿茶", "lc", u"瓶", 45},    {u"酸奶", "sn", u"瓶", 60},
    {u"椰汁", "yz", u"听", 65},    {u"凉茶", "lc", u"罐", 55},    {u"果酒", "gj", u"瓶", 355},
    {u"苏打水", "sds", u"瓶", 40}, {u"冰红茶", "bhc", u"瓶", 45}, {u"豆奶", "dn", u"瓶", 50},
    {u"黄酒", "hj", u"壶", 305},
};

struct Brand
{
    const char16_t *name;
    const char *pinyin;
};

const Brand brands[] = {
    {u"青岛", "qd"},    {u"雪花", "xh"},    {u"燕京", "yj"},    {u"珠江", "zj"}, {u"金威", "jw"},
    {u"哈尔滨", "heb"}, {u"蓝带", "ld"},    {u"山城", "sc"},    {u"乐堡", "lb"}, {u"惠泉", "hq"},
    {u"汇源", "hy"},    {u"统一", "ty"},    {u"康师傅", "ksf"}, {u"农夫", "nf"}, {u"娃哈哈", "whh"},
    {u"椰树", "ys"},    {u"王老吉", "wlj"}, {u"长城", "cc"},    {u"张裕", "zy"}, {u"古越", "gy"},
};

const char16_t *const surnames[]
    = {u"王", u"李", u"张", u"刘", u"陈", u"杨", u"黄", u"赵", u"吴", u"周", u"徐", u"孙",
       u"马", u"朱", u"胡", u"郭", u"何", u"林", u"高", u"罗", u"郑", u"梁", u"谢", u"宋"};
const char16_t *const givenNames[]
    = {u"伟", u"芳",   u"娜",   u"敏",   u"静",   u"丽",   u"强",   u"磊",   u"军",   u"洋",
       u"勇", u"艳",   u"杰",   u"娟",   u"涛",   u"明",   u"超",   u"秀英", u"霞",   u"平",
       u"刚", u"桂英", u"建华", u"志强", u"晓东", u"海燕", u"丽华", u"国庆", u"春梅", u"文博"};
const char16_t *const streets[]
    = {u"人民路", u"中山路", u"解放路", u"建设路", u"和平路", u"新华路", u"滨江路", u"长江路"};
const char16_t *const workplaces[]
    = {u"", u"市第一中学", u"人民医院", u"建设银行", u"电力公司", u"个体", u"", u"市政府"};
const char16_t *const prizeKinds[]
    = {u"保温杯", u"雨伞", u"毛绒玩具", u"电饭煲", u"餐具套装", u"代金券", u"充电宝", u"围巾"};

QString Text(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The element count of a built-in array, as an int, worked out at compile time.
template<typename T, std::size_t n> constexpr int CountOf(const T (&)[n])
{
    return int(n);
}

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

// Holds the first SQLite error for the whole fill. Once ok is false, every Bind and Run returns
// without touching the database, so callers can keep issuing steps without checking each one.
// Loops test ok only to stop early.
class Filler
{
public:
    explicit Filler(sqlite3 *database) : db(database) { }

    Statement Prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            Fail();
        // The deleter finalises the statement when the Statement goes out of scope; a failed
        // prepare leaves a null pointer and ok false.
        return Statement(statement, sqlite3_finalize);
    }
    void Bind(sqlite3_stmt *statement, int index, const QString &text)
    {
        const QByteArray bytes = text.toUtf8();
        if (ok)
            ok = sqlite3_bind_text(statement, index, bytes.constData(), int(bytes.size()),
                                   SQLITE_TRANSIENT)
                == SQLITE_OK;
    }
    void Bind(sqlite3_stmt *statement, int index, qint64 value)
    {
        if (ok)
            ok = sqlite3_bind_int64(statement, index, value) == SQLITE_OK;
    }
    void Bind(sqlite3_stmt *statement, int index, double value)
    {
        if (ok)
            ok = sqlite3_bind_double(statement, index, value) == SQLITE_OK;
    }
    void BindNull(sqlite3_stmt *statement, int index)
    {
        if (ok)
            ok = sqlite3_bind_null(statement, index) == SQLITE_OK;
    }
    void Run(sqlite3_stmt *statement)
    {
        if (ok && sqlite3_step(statement) != SQLITE_DONE)
            Fail();
        // The reset and clear run even after a failure, so one prepared statement can be reused
        // row after row.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    void Run(const char *sql)
    {
        if (ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail();
    }
    void Fail()
    {
        // Only the first message is kept; later failures are usually consequences of it.
        if (ok)
            error = QString::fromUtf8(sqlite3_errmsg(db));
        ok = false;
    }

    sqlite3 *db;
    bool ok = true;
    QString error;
};

// StoredDateTime of the moment, written out here: the local-time conversions of QDateTime would
// cost more than the rest of the file.
QString Stored(const QDate &day, int secondOfDay)
{
    char text[32];
    // For example 2025-12-31 at second 36090 gives "2025-12-31 10:01:30": 36090 / 3600 = 10, 36090
    // / 60 % 60 = 1, and 36090 % 60 = 30.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", day.year(), day.month(),
                  day.day(), secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
    return QString::fromLatin1(text);
}

// The first of `count` items spread evenly over `spans` spans that falls in span `span`.
qint64 FirstOfSpan(qint64 span, qint64 count, qint64 spans)
{
    // This is the ceiling of span * count / spans. For 10 items over 4 spans it gives 0, 3, 5, 8
    // and then 10 for span 4, so the spans hold 3, 2, 3 and 2 items and the last one ends exactly
    // at count.
    return (span * count + spans - 1) / spans;
}

struct Goods
{
    QString name;
    QString unit;
    int price = 0; // tenths of a yuan
};

void FillGoods(Filler &filler, const YearOfTradeSize &size, QVector<Goods> &goods)
{
    Random random(1);
    Statement insert = filler.Prepare("INSERT INTO 商品 (商品名称, 商品价格, 数量, 单位, 拼音, "
                                      "提供商姓名, 提供商电话) VALUES (?, ?, ?, ?, ?, ?, ?)");
    // With 10 000 goods and 500 below the alarm, every 20th id gets a low quantity. A count of 0
    // disables them.
    const int alarmEvery
        = size.goodsBelowAlarm > 0 ? std::max(1, size.goods / size.goodsBelowAlarm) : 0;
    int belowAlarm = 0;
    for (int id = 1; id <= size.goods && filler.ok; ++id) {
        // The brand cycles with each id and the kind changes every 20 ids: id 21 is brands[0] with
        // goodsKinds[1]. The id in the name keeps names unique.
        const Brand &brand = brands[(id - 1) % CountOf(brands)];
        const GoodsKind &kind = goodsKinds[((id - 1) / CountOf(brands)) % CountOf(goodsKinds)];
        Goods row{Text(brand.name) + Text(kind.name) + QString::number(id) + QStringLiteral("号"),
                  Text(kind.unit), kind.price + 5 * random.Below(8)};
        // Ordinary stock runs from 20 to 499, always above the alarm quantity.
        int quantity = 20 + random.Below(480);
        if (alarmEvery > 0 && id % alarmEvery == 0 && belowAlarm < size.goodsBelowAlarm) {
            // The low quantities cycle through 0, 1, 2, 3, 4, and no more than goodsBelowAlarm
            // rows get one.
            quantity = belowAlarm % 5; // the alarm quantity of a new database is 5
            ++belowAlarm;
        }
        sqlite3_stmt *statement = insert.get();
        filler.Bind(statement, 1, row.name);
        filler.Bind(statement, 2, NumberToText(row.price / 10.0));
        filler.Bind(statement, 3, QString::number(quantity));
        filler.Bind(statement, 4, row.unit);
        filler.Bind(statement, 5,
                    QString::fromLatin1(brand.pinyin) + QString::fromLatin1(kind.pinyin));
        filler.Bind(statement, 6, Text(brand.name) + QStringLiteral("商贸公司"));
        filler.Bind(statement, 7, QStringLiteral("0755-8%1").arg(1000000 + id % 9000000));
        filler.Run(statement);
        goods.append(row);
    }
}

struct BillRun
{
    // Bill and line statements are shared between both FillBills calls, together with lastSerial
    // and one random sequence, so serials chain from the older bills into the current ones.
    Statement bill;
    Statement line;
    QString lastSerial;
    Random random{2};
};

// One bill at the moment given, with its goods lines; returns its serial and amount.
QString WriteBill(Filler &filler, BillRun &run, const QVector<Goods> &goods, const QDate &day,
                  int secondOfDay, int tableNumber, int lines, QString &amountText)
{
    // Each serial is derived from the previous one and the bill's day, so bills must be written in
    // time order.
    const QString serial = BillSerialAfter(run.lastSerial, day);
    run.lastSerial = serial;
    const int adults = 1 + run.random.Below(4);
    const int children = run.random.Below(3);
    constexpr int deposit = 10;
    // Cover charges in yuan plus the deposit, turned into tenths. For example 2 adults and 1 child
    // give (76 + 18 + 10) * 10 = 1040 tenths, which is 104 yuan before the goods lines.
    int amount = (adults * 38 + children * 18 + deposit) * 10; // tenths
    // Goods lines are written before their bill and tied to it only by the serial. With no goods,
    // the bill has no lines.
    for (int line = 0; line < lines && !goods.isEmpty(); ++line) {
        const Goods &picked = goods[run.random.Below(int(goods.size()))];
        const int quantity = 1 + run.random.Below(3);
        amount += picked.price * quantity;
        sqlite3_stmt *statement = run.line.get();
        filler.Bind(statement, 1, picked.name);
        filler.Bind(statement, 2, NumberToText(picked.price / 10.0));
        filler.Bind(statement, 3, QString::number(quantity));
        filler.Bind(statement, 4, picked.unit);
        filler.Bind(statement, 5, serial);
        filler.Run(statement);
    }
    amountText = NumberToText(amount / 10.0);
    sqlite3_stmt *statement = run.bill.get();
    filler.Bind(statement, 1, QString::number(tableNumber));
    filler.Bind(statement, 2, QString::number(adults + children));
    filler.Bind(statement, 3, QString::number(adults));
    filler.Bind(statement, 4, QString::number(children));
    filler.Bind(statement, 5, amountText);
    filler.Bind(statement, 6, QString::number(deposit));
    filler.Bind(statement, 7, serial);
    filler.Bind(statement, 8, Stored(day, secondOfDay));
    filler.Run(statement);
    return serial;
}

constexpr int openingSecond = 10 * 3600; // bills from 10:00
constexpr int openSeconds = 12 * 3600; // to 22:00

// Bills spread evenly over the days from firstDay on, in time order; the last `inUse` of them
// go to the tables in use.
void FillBills(Filler &filler, BillRun &run, const QVector<Goods> &goods, int count, int days,
               const QDate &firstDay, int lines, int tables, const QVector<int> &inUseTables,
               sqlite3_stmt *openTable)
{
    // Zero or negative counts or days write nothing.
    if (count <= 0 || days <= 0)
        return;
    const int inUse = int(inUseTables.size());
    for (int day = 0; day < days && filler.ok; ++day) {
        // The bills of a day are the range from first to end given by FirstOfSpan. With fewer
        // bills than days, some days are empty and the inner loop never runs, so end - first is
        // never 0 in the division.
        const qint64 first = FirstOfSpan(day, count, days);
        const qint64 end = FirstOfSpan(day + 1, count, days);
        const QDate date = firstDay.addDays(day);
        for (qint64 bill = first; bill < end && filler.ok; ++bill) {
            // The day's bills are spread linearly from 10:00 towards 22:00. For example, bill 137
            // of a 274-bill day gets 36000 + 137 * 43200 / 274 = 57600 seconds, which is 16:00.
            const int second = openingSecond + int((bill - first) * openSeconds / (end - first));
            const qint64 fromEnd = count - 1 - bill; // 0 for the last bill
            // Only the last inUse bills of the whole run count as open. The final bill goes to
            // inUseTables[inUse - 1], the one before it to the table before that, and so on.
            const bool open = fromEnd < inUse;
            const int table
                = open ? inUseTables[int(inUse - 1 - fromEnd)] : 1 + run.random.Below(tables);
            QString amount;
            const QString serial
                = WriteBill(filler, run, goods, date, second, table, lines, amount);
            // The older bills pass no update statement and no in-use tables, so they never open a
            // table.
            if (!open || !openTable)
                continue;
            filler.Bind(openTable, 1, serial);
            // The table's time uses DateTimeText, as the program writes 桌台.时间, while the bill's
            // time uses the stored form. The deposit text matches the 10 in WriteBill.
            filler.Bind(openTable, 2, DateTimeText(QDateTime(date, QTime(0, 0).addSecs(second))));
            filler.Bind(openTable, 3, QStringLiteral("10"));
            filler.Bind(openTable, 4, amount);
            filler.Bind(openTable, 5, qint64(table));
            filler.Run(openTable);
        }
    }
}

struct Redemption
{
    int member = 0;
    int prize = 0;
    int quantity = 1;
    QString time;
};

void FillMembersAndPrizes(Filler &filler, const YearOfTradeSize &size, const QDate &firstDay)
{
    Random random(3);
    QVector<int> prizePoints(size.prizes + 1);
    for (int prize = 1; prize <= size.prizes; ++prize)
        prizePoints[prize] = 100 * (1 + random.Below(50));

    QVector<Redemption> redemptions;
    QVector<double> redeemed(size.members + 1);
    QVector<int> givenOut(size.prizes + 1);
    // Redemptions are drawn first so that each member's redeemed points and each prize's given-out
    // count are known before those rows are written. A quantity of 2 occurs one time in ten, and
    // dates spread over the days from firstDay.
    for (int index = 0; index < size.redemptions && size.members > 0 && size.prizes > 0; ++index) {
        Redemption redemption{1 + random.Below(size.members), 1 + random.Below(size.prizes),
                              1 + (random.Below(10) == 0 ? 1 : 0),
                              Stored(firstDay.addDays(index * qint64(size.days) / size.redemptions),
                                     openingSecond + random.Below(openSeconds))};
        redeemed[redemption.member] += prizePoints[redemption.prize] * redemption.quantity;
        givenOut[redemption.prize] += redemption.quantity;
        redemptions.append(redemption);
    }

    Statement member = filler.Prepare(
        "INSERT INTO 会员 (id, 卡号, 姓名, 性别, 地址, 工作单位, 电话, 手机, 身份证号, 生日, "
        "消费次数, 消费金额, 消费积分, 已兑积分, 注册时间) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const int registrationDays = 3 * 365;
    // Registrations spread over the three years ending on lastDay; the member with the highest id
    // registers on lastDay itself.
    const QDate firstRegistration = size.lastDay.addDays(-registrationDays);
    for (int id = 1; id <= size.members && filler.ok; ++id) {
        sqlite3_stmt *statement = member.get();
        const bool man = random.Below(2) == 0;
        // Days stop at 28, so every year and month combination is a valid date.
        const QDate birthday(1950 + random.Below(55), 1 + random.Below(12), 1 + random.Below(28));
        const bool birthdayKnown = random.Below(5) != 0;
        const int visits = random.Below(40);
        const double spending = visits * (60 + random.Below(200));
        filler.Bind(statement, 1, qint64(id));
        filler.Bind(statement, 2, YearOfTradeCard(id));
        filler.Bind(statement, 3,
                    Text(surnames[random.Below(CountOf(surnames))])
                        + Text(givenNames[random.Below(CountOf(givenNames))]));
        filler.Bind(statement, 4, man ? QStringLiteral("男") : QStringLiteral("女"));
        filler.Bind(statement, 5,
                    Text(streets[random.Below(CountOf(streets))])
                        + QString::number(1 + random.Below(300)) + QStringLiteral("号"));
        filler.Bind(statement, 6, Text(workplaces[random.Below(CountOf(workplaces))]));
        filler.Bind(statement, 7,
                    random.Below(3) == 0 ? QString::number(80000000 + random.Below(9999999))
                                         : QString());
        filler.Bind(statement, 8, QStringLiteral("13%1").arg(100000000 + random.Below(899999999)));
        filler.Bind(statement, 9,
                    QStringLiteral("440301%1%2")
                        .arg(birthday.toString(QStringLiteral("yyyyMMdd")))
                        .arg(1000 + random.Below(9000)));
        if (birthdayKnown)
            filler.Bind(statement, 10, Stored(birthday, 0));
        else
            filler.BindNull(statement, 10);
        filler.Bind(statement, 11, qint64(visits));
        filler.Bind(statement, 12, spending);
        // Points are never below the points already redeemed, so a member's balance is never
        // negative.
        filler.Bind(statement, 13, std::max(spending, redeemed[id]));
        filler.Bind(statement, 14, redeemed[id]);
        filler.Bind(statement, 15,
                    Stored(firstRegistration.addDays(qint64(id) * registrationDays / size.members),
                           openingSecond + random.Below(openSeconds)));
        filler.Run(statement);
    }

    Statement prize = filler.Prepare(
        "INSERT INTO 奖品 (id, 奖品名称, 所需积分, 入库数量, 发出数量) VALUES (?, ?, ?, ?, ?)");
    for (int id = 1; id <= size.prizes && filler.ok; ++id) {
        sqlite3_stmt *statement = prize.get();
        filler.Bind(statement, 1, qint64(id));
        filler.Bind(statement, 2,
                    Text(prizeKinds[(id - 1) % CountOf(prizeKinds)]) + QString::number(id)
                        + QStringLiteral("号"));
        filler.Bind(statement, 3, qint64(prizePoints[id]));
        // Stock received is the given-out count plus 50 to 499, so stock never falls below what
        // was given out.
        filler.Bind(statement, 4, qint64(givenOut[id] + 50 + random.Below(450)));
        filler.Bind(statement, 5, qint64(givenOut[id]));
        filler.Run(statement);
    }

    Statement record = filler.Prepare("INSERT INTO 兑奖记录 (会员卡号, 奖品ID, 奖品数量, 发奖时间, "
                                      "操作员, 折扣积分) VALUES (?, ?, ?, ?, ?, ?)");
    for (const Redemption &redemption : redemptions) {
        sqlite3_stmt *statement = record.get();
        filler.Bind(statement, 1, YearOfTradeCard(redemption.member));
        filler.Bind(statement, 2, qint64(redemption.prize));
        filler.Bind(statement, 3, qint64(redemption.quantity));
        filler.Bind(statement, 4, redemption.time);
        filler.Bind(statement, 5, YearOfTradeAccount());
        // The discounted points are the prize's cost times the quantity, the same figure added to
        // the member's redeemed total.
        filler.Bind(statement, 6, double(prizePoints[redemption.prize] * redemption.quantity));
        filler.Run(statement);
    }
}

bool Fill(sqlite3 *db, const YearOfTradeSize &size, QString &error)
{
    Filler filler(db);
    // A file made in one go: no journal to keep, no syncs until the end.
    filler.Run("PRAGMA journal_mode = MEMORY");
    filler.Run("PRAGMA synchronous = OFF");
    filler.Run("PRAGMA cache_size = -65536");
    filler.Run("BEGIN");

    QVector<Goods> goods;
    FillGoods(filler, size, goods);

    // The new database's own tables are removed first so that table numbers run from 1 to
    // size.tables without gaps or duplicates.
    filler.Run("DELETE FROM 桌台");
    {
        Statement table = filler.Prepare("INSERT INTO 桌台 (桌号) VALUES (?)");
        for (int number = 1; number <= size.tables && filler.ok; ++number) {
            filler.Bind(table.get(), 1, qint64(number));
            filler.Run(table.get());
        }
    }
    // The tables in use: every other one while there are enough, else the first ones.
    QVector<int> inUseTables;
    const int inUse = std::min(size.tablesInUse, size.tables);
    // With 250 in use out of 500 tables, the step is 2 and the tables in use are 2, 4, …, 500.
    // With 300 in use, the step is 1 and they are 1 to 300.
    const int step = inUse > 0 && inUse * 2 <= size.tables ? 2 : 1;
    for (int index = 1; index <= inUse; ++index)
        inUseTables.append(index * step);

    BillRun run{filler.Prepare("INSERT INTO 账单 (桌号, 人次, 成人, 儿童, 价格, 押金, 流水编号, "
                               "时间) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                filler.Prepare("INSERT INTO 酒水账单 (商品名称, 商品价格, 数量, 单位, 流水编号) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {}};
    Statement openTable = filler.Prepare("UPDATE 桌台 SET 状态 = '使用中', 流水编号 = ?, 时间 = ?, "
                                         "押金 = ?, 消费金额 = ? WHERE 桌号 = ?");
    // The current bills cover days ending on lastDay: 2025-12-31 minus 364 days is 2025-01-01.
    const QDate firstDay = size.lastDay.addDays(1 - size.days);
    if (size.olderBills > 0 && size.bills > 0) {
        // Older bills keep the current pace. With 1 200 000 of them, 365 days and 100 000 bills,
        // that is 4380 days ending the day before firstDay, and they are written first so serials
        // and times stay in order.
        const int olderDays = int(std::ceil(double(size.olderBills) * size.days / size.bills));
        FillBills(filler, run, goods, size.olderBills, olderDays, firstDay.addDays(-olderDays),
                  size.olderGoodsLinesPerBill, size.tables, {}, nullptr);
    }
    FillBills(filler, run, goods, size.bills, size.days, firstDay, size.goodsLinesPerBill,
              size.tables, inUseTables, openTable.get());

    FillMembersAndPrizes(filler, size, firstDay);

    filler.Run("COMMIT");
    if (!filler.ok)
        error = filler.error;
    return filler.ok;
}

} // namespace

YearOfTradeSize YearOfTradeSize::Year()
{
    return {};
}

YearOfTradeSize YearOfTradeSize::YearWithHistory()
{
    YearOfTradeSize size;
    size.olderBills = 1200000;
    return size;
}

YearOfTradeSize YearOfTradeSize::Scaled(double factor)
{
    const auto scaled = [factor](int count) {
        // Counts that are 0 by default stay 0, and others never round below 1. For example, a
        // factor of 0.01 gives 5 tables, and tablesInUse rounds 2.5 up to 3. Days, lastDay and
        // lines per bill are not scaled.
        return count > 0 ? std::max(1, int(std::lround(count * factor))) : 0;
    };
    YearOfTradeSize size;
    size.bills = scaled(size.bills);
    size.goods = scaled(size.goods);
    size.goodsBelowAlarm = std::min(scaled(size.goodsBelowAlarm), size.goods);
    size.members = scaled(size.members);
    size.prizes = scaled(size.prizes);
    size.redemptions = scaled(size.redemptions);
    size.tables = scaled(size.tables);
    // Tables in use are capped by tables and by bills, since each one needs its own last bill.
    size.tablesInUse = std::min(scaled(size.tablesInUse), std::min(size.tables, size.bills));
    return size;
}

QString YearOfTradeCard(int member)
{
    return QString::number(10000000 + member);
}

bool MakeYearOfTrade(const QString &path, const QString &key, const YearOfTradeSize &size,
                     QString *error)
{
    QString reason;
    // An existing file is refused and left in place; removal below happens only for a file made
    // here.
    if (QFileInfo::exists(path)) {
        reason = QStringLiteral("the file exists already");
    } else if (!CreateNewDatabase(path, key, YearOfTradeAccount(), YearOfTradeAccountPassword())) {
        reason = QStringLiteral("the new database cannot be created");
    } else {
        // The program's own layer must not keep the file open while it is filled on a handle of
        // its own.
        DatabaseConnection::ClosePhysicalFile(path);
        sqlite3 *db = nullptr;
        const QByteArray file = QFile::encodeName(path);
        const QByteArray keyBytes = key.toUtf8();
        // The file is opened without a create flag, so it must be the one just created. The key is
        // applied before any read.
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlite3_key(db, keyBytes.constData(), int(keyBytes.size())) != SQLITE_OK)
            reason = QString::fromUtf8(sqlite3_errmsg(db));
        else if (!Fill(db, size, reason) && reason.isEmpty())
            reason = QStringLiteral("the file cannot be filled");
        // Closing is attempted on every path because a failed open can still hand back a handle.
        if (sqlite3_close(db) != SQLITE_OK && reason.isEmpty())
            reason = QStringLiteral("the file cannot be closed");
        if (!reason.isEmpty()) {
            QFile::remove(path);
            // The journal is removed along with the file so no trace of the failed attempt
            // remains.
            QFile::remove(path + QStringLiteral("-journal"));
        }
    }
    if (error)
        *error = reason;
    return reason.isEmpty();
}
