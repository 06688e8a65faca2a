/*
 * Times the payment write on a copy of the year-sized database in two ways: a bare SQLCipher run
 * of the payment's statements, and the program's WriteOpeningSale through a DatabaseConnection.
 * Each iteration opens table 1 with the next serial, and only that write falls inside a LapTimer
 * lap. Then, with timing paused, the table is set back to vacant so the next iteration's
 * conditional update finds it free. The bare run hands its timer to RecordBaseline and the
 * program's run hands its timer to ReportAgainstBaseline, both under the same comparison name.
 */
#include "BareBaseline.h"
#include "YearOfTrade.h"

#include "data/Database.h"
#include "sales/SaleWriter.h"

#include <QTemporaryDir>

namespace {

const QString password = QStringLiteral("benchpayment123");
constexpr int goodsLines = 3;

// A copy of the year-sized database; every iteration opens table 1 (vacant) with a serial no
// bill has, and the table is vacated again outside the timing.
class PaymentDatabase
{
public:
    PaymentDatabase()
    {
        path = dir.filePath(QStringLiteral("payment.db"));
        ready = CopyYearOfTrade(path, password);
    }

    static QString Serial(int number)
    {
        // "20260" followed by the number zero-padded to at least five digits, so Serial(7) gives
        // "2026000007"; numbers past 99999 make the serial longer rather than wrapping.
        return QStringLiteral("20260%1").arg(number, 5, 10, QLatin1Char('0'));
    }

    // Mirrors the bare statements' values: table 1, 130 due, 30 deposit, two adults and one child,
    // plus goodsLines lines of quantity 2 at price 6.
    OpeningSale Sale(int number) const
    {
        OpeningSale sale{{.tableId = QStringLiteral("1"),
                          .amountDue = QStringLiteral("130"),
                          .deposit = QStringLiteral("30"),
                          .serial = Serial(number),
                          .adults = QStringLiteral("2"),
                          .children = QStringLiteral("1"),
                          .tableNumber = QStringLiteral("1"),
                          .diners = QStringLiteral("3"),
                          .lines = {}},
                         QStringLiteral("2026年01月06日12时30分00秒"),
                         QStringLiteral("1")};
        for (int line = 1; line <= goodsLines; ++line) {
            sale.lines.push_back({QString::number(line), QStringLiteral("商品%1").arg(line),
                                  QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("瓶"),
                                  QStringLiteral("1000000")});
        }
        return sale;
    }

    QTemporaryDir dir;
    QString path;
    bool ready = false;
};

// The same statements as the payment on a bare SQLCipher handle, in one transaction; like the
// program's, they are prepared once and kept.
class BareSale
{
public:
    // The statements below are members declared after db, so they are initialised after it and can
    // prepare on the handle; reordering the fields would prepare them on an uninitialised pointer.
    explicit BareSale(sqlite3 *db) : db(db) { }

    void Write(int number)
    {
        const QByteArray serialText = PaymentDatabase::Serial(number).toUtf8();
        // IMMEDIATE takes the write lock up front, so every step below commits or fails as one
        // transaction.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        serialStored.Reset().Text(1, serialText).Step();
        tableInUse.Reset()
            .Text(1, serialText)
            .Text(2, "2026年01月06日12时30分00秒")
            .Text(3, "130")
            .Text(4, "30")
            .Integer(5, 1)
            .Step();
        memberCredit.Reset().Real(1, 130).Real(2, 130).Integer(3, 1).Step();
        for (int line = 1; line <= goodsLines; ++line) {
            stock.Reset().Integer(1, line).Step();
            // Each goods line sells 2, so the stock read as text drops by 2; the read is reset
            // before the update so the select is not still stepping while its row is rewritten.
            const double left = stock.ColumnText(0).toDouble() - 2;
            stock.Reset();
            // Written back as text with 15 significant digits, so whole quantities stay plain,
            // e.g. 998 rather than an exponent form.
            stockUpdate.Reset().Text(1, QByteArray::number(left, 'g', 15)).Integer(2, line).Step();
        }
        bill.Reset().Text(1, serialText).Step();
        for (int line = 1; line <= goodsLines; ++line) {
            goodsLine.Reset()
                .Text(1, QStringLiteral("商品%1").arg(line).toUtf8())
                .Text(2, serialText)
                .Step();
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3 *db;
    BareStatement serialStored{db, "SELECT 编号 FROM 账单 WHERE 流水编号 = ? LIMIT 1"};
    BareStatement tableInUse{
        db,
        "UPDATE 桌台 SET 状态 = '使用中', 流水编号 = ?, 时间 = ?, 消费金额 = ?, 押金 = ? "
        "WHERE 编号 = ? AND 状态 IN ('虚席以待', '预留中')"};
    BareStatement memberCredit{
        db,
        "UPDATE 会员 SET 消费积分 = ROUND(IFNULL(消费积分, 0) + ?, 2), 消费次数 = "
        "IFNULL(消费次数, 0) + 1, 消费金额 = ROUND(IFNULL(消费金额, 0) + ?, 2) WHERE id = ?"};
    BareStatement stock{db, "SELECT 数量 FROM 商品 WHERE 编号 = ?"};
    BareStatement stockUpdate{db, "UPDATE 商品 SET 数量 = ? WHERE 编号 = ?"};
    BareStatement bill{db,
                       "INSERT INTO 账单 (桌号, 人次, 成人, 儿童, 价格, 押金, 流水编号) "
                       "VALUES ('1', '3', '2', '1', '130', '30', ?)"};
    BareStatement goodsLine{db,
                            "INSERT INTO 酒水账单 (商品名称, 商品价格, 数量, 单位, 流水编号) "
                            "VALUES (?, '6', '2', '瓶', ?)"};
};

const QString comparison = QStringLiteral("payment");

void BM_PaymentYear_BareSqlCipher(benchmark::State &state)
{
    PaymentDatabase database;
    BareDatabase bare(database.path, password);
    if (!database.ready || !bare.Handle()) {
        state.SkipWithError("no database");
        return;
    }
    BareSale sale(bare.Handle());
    LapTimer timer;
    // Pre-incremented in the loop, so the first serial is 1 and each iteration's serial differs
    // from every earlier one.
    int serial = 0;
    for (auto _ : state) {
        {
            LapTimer::Lap lap(timer);
            sale.Write(++serial);
        }
        state.PauseTiming();
        // On the same handle, so that its page cache stays valid as in the layer's run.
        sqlite3_exec(bare.Handle(), "UPDATE 桌台 SET 状态 = '虚席以待' WHERE 编号 = 1", nullptr,
                     nullptr, nullptr);
        state.ResumeTiming();
    }
    RecordBaseline(state, comparison, timer);
}
BENCHMARK(BM_PaymentYear_BareSqlCipher)->Unit(benchmark::kMicrosecond);

void BM_PaymentYear_OpeningSale(benchmark::State &state)
{
    PaymentDatabase database;
    DatabaseConnection connection;
    if (!database.ready || !connection.Connect(database.path, password)) {
        state.SkipWithError("no database");
        return;
    }
    LapTimer timer;
    int serial = 0;
    for (auto _ : state) {
        // Built before the lap opens, so constructing the sale is not timed, matching the bare
        // run, which builds no sale object.
        const OpeningSale sale = database.Sale(++serial);
        {
            LapTimer::Lap lap(timer);
            // Any result other than Written ends the run; the break leaves the loop at once, so no
            // further iterations are counted.
            if (WriteOpeningSale(connection, sale) != SaleWriteResult::Written) {
                state.SkipWithError("payment failed");
                break;
            }
        }
        state.PauseTiming();
        // The table is vacated through the same connection, as the bare run does on its own
        // handle.
        connection.Execute(QStringLiteral("UPDATE 桌台 SET 状态 = '虚席以待' WHERE 编号 = 1"));
        state.ResumeTiming();
    }
    ReportAgainstBaseline(state, comparison, timer);
}
BENCHMARK(BM_PaymentYear_OpeningSale)->Unit(benchmark::kMicrosecond);

} // namespace
