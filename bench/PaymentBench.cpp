#include "data/Database.h"
#include "data/NewDatabase.h"
#include "sales/SaleWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace {

const QString password = QStringLiteral("benchpayment123");
constexpr int goodsLines = 3;

// A new database with three goods and a member; every iteration opens table 1 with a
// fresh serial, and the table is vacated again outside the timing.
class PaymentDatabase
{
public:
    PaymentDatabase()
    {
        path = dir.filePath(QStringLiteral("payment.db"));
        ready
            = CreateNewDatabase(path, password, QStringLiteral("admin"), QStringLiteral("admin123"))
            && connection.Connect(path, password);
        for (int line = 1; ready && line <= goodsLines; ++line) {
            ready = connection.Execute(
                QStringLiteral("INSERT INTO 商品 (商品名称, 商品价格, 数量, 单位) "
                               "VALUES (?, '3', '1000000', '瓶')"),
                {QStringLiteral("商品%1").arg(line)});
        }
        ready = ready
            && connection.Execute(
                QStringLiteral("INSERT INTO 会员 (卡号, 姓名) VALUES ('8001', '王五')"));
    }

    OpeningSale Sale(int serial) const
    {
        OpeningSale sale{QStringLiteral("1"),
                         QStringLiteral("1"),
                         QString::number(serial),
                         QStringLiteral("3"),
                         QStringLiteral("2"),
                         QStringLiteral("1"),
                         QStringLiteral("130"),
                         QStringLiteral("30"),
                         QStringLiteral("2024年05月06日12时30分00秒"),
                         QStringLiteral("1"),
                         {}};
        for (int line = 1; line <= goodsLines; ++line) {
            sale.lines.push_back({QString::number(line), QStringLiteral("商品%1").arg(line),
                                  QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("瓶"),
                                  QStringLiteral("1000000")});
        }
        return sale;
    }

    void VacateTable()
    {
        connection.Execute(QStringLiteral("UPDATE 桌台 SET 状态 = '虚席以待' WHERE 编号 = 1"));
    }

    QTemporaryDir dir;
    QString path;
    DatabaseConnection connection;
    bool ready = false;
};

void BM_OpeningSalePayment(benchmark::State &state)
{
    PaymentDatabase database;
    if (!database.ready) {
        state.SkipWithError("no database");
        return;
    }
    int serial = 0;
    for (auto _ : state) {
        const OpeningSale sale = database.Sale(++serial);
        if (WriteOpeningSale(database.connection, sale) != SaleWriteResult::Written)
            state.SkipWithError("payment failed");
        state.PauseTiming();
        database.VacateTable();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpeningSalePayment)->Unit(benchmark::kMicrosecond);

// The same statements on a bare SQLCipher handle: one transaction, prepared statements.
class BareStatement
{
public:
    BareStatement(sqlite3 *db, const char *sql)
    {
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    }
    ~BareStatement() { sqlite3_finalize(statement); }
    BareStatement &Text(int index, const QByteArray &text)
    {
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    BareStatement &Integer(int index, sqlite3_int64 value)
    {
        sqlite3_bind_int64(statement, index, value);
        return *this;
    }
    BareStatement &Real(int index, double value)
    {
        sqlite3_bind_double(statement, index, value);
        return *this;
    }
    int Step() { return sqlite3_step(statement); }
    QByteArray ColumnText(int column)
    {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
    }

private:
    sqlite3_stmt *statement = nullptr;
};

void BareSale(sqlite3 *db, int serial)
{
    const QByteArray serialText = QByteArray::number(serial);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    BareStatement(db, "SELECT 编号 FROM 账单 WHERE 流水编号 = ? LIMIT 1")
        .Text(1, serialText)
        .Step();
    BareStatement(db,
                  "UPDATE 桌台 SET 状态 = '使用中', 流水编号 = ?, 时间 = ?, 消费金额 = ?, 押金 = ? "
                  "WHERE 编号 = ? AND 状态 IN ('虚席以待', '预留中')")
        .Text(1, serialText)
        .Text(2, "2024年05月06日12时30分00秒")
        .Text(3, "130")
        .Text(4, "30")
        .Integer(5, 1)
        .Step();
    BareStatement(db,
                  "UPDATE 会员 SET 消费积分 = IFNULL(消费积分, 0) + ?, 消费次数 = "
                  "IFNULL(消费次数, 0) + 1, 消费金额 = IFNULL(消费金额, 0) + ? WHERE id = ?")
        .Real(1, 130)
        .Real(2, 130)
        .Integer(3, 1)
        .Step();
    for (int line = 1; line <= goodsLines; ++line) {
        BareStatement stock(db, "SELECT 数量 FROM 商品 WHERE 编号 = ?");
        stock.Integer(1, line).Step();
        const double left = stock.ColumnText(0).toDouble() - 2;
        BareStatement(db, "UPDATE 商品 SET 数量 = ? WHERE 编号 = ?")
            .Text(1, QByteArray::number(left, 'g', 15))
            .Integer(2, line)
            .Step();
    }
    BareStatement(db,
                  "INSERT INTO 账单 (桌号, 人次, 成人, 儿童, 价格, 押金, 流水编号) "
                  "VALUES ('1', '3', '2', '1', '130', '30', ?)")
        .Text(1, serialText)
        .Step();
    for (int line = 1; line <= goodsLines; ++line) {
        BareStatement(db,
                      "INSERT INTO 酒水账单 (商品名称, 商品价格, 数量, 单位, 流水编号) "
                      "VALUES (?, '6', '2', '瓶', ?)")
            .Text(1, QStringLiteral("商品%1").arg(line).toUtf8())
            .Text(2, serialText)
            .Step();
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_BareSqlCipherSameRows(benchmark::State &state)
{
    PaymentDatabase database;
    sqlite3 *db = nullptr;
    const QByteArray file = database.path.toUtf8();
    const QByteArray key = password.toUtf8();
    if (!database.ready || sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        || sqlite3_key(db, key.constData(), int(key.size()))) {
        state.SkipWithError("no database");
        sqlite3_close(db);
        return;
    }
    int serial = 0;
    for (auto _ : state) {
        BareSale(db, ++serial);
        state.PauseTiming();
        // On the same handle, so that its page cache stays valid as in the layer's run.
        sqlite3_exec(db, "UPDATE 桌台 SET 状态 = '虚席以待' WHERE 编号 = 1", nullptr, nullptr,
                     nullptr);
        state.ResumeTiming();
    }
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqlCipherSameRows)->Unit(benchmark::kMicrosecond);

} // namespace
