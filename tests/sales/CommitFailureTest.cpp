#include "FloorDatabase.h"

#include "sales/PurchaseWriter.h"
#include "sales/SaleWriter.h"
#include "sales/SelectedVisit.h"
#include "sales/TableClearing.h"
#include "sales/TableMoves.h"
#include "sales/TableStatus.h"
#include "support/StandardErrorCapture.h"

#include <functional>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

namespace {

const QString start = QStringLiteral("2024年05月06日12时00分00秒");

// Another program reading the file: a read transaction on a handle of its own holds the file's
// shared lock, so that a writer's COMMIT cannot take the exclusive lock and fails as busy,
// after every statement before it has run.
class ReaderOnFile
{
public:
    ReaderOnFile(const QString &path, const QString &key)
    {
        const QByteArray keyBytes = key.toUtf8();
        const bool reading
            = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
                == SQLITE_OK
            && sqlite3_key(db, keyBytes.constData(), int(keyBytes.size())) == SQLITE_OK
            && sqlite3_exec(db, "BEGIN; SELECT count(*) FROM 桌台;", nullptr, nullptr, nullptr)
                == SQLITE_OK;
        if (!reading) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~ReaderOnFile()
    {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ReaderOnFile(const ReaderOnFile &) = delete;
    ReaderOnFile &operator=(const ReaderOnFile &) = delete;

    bool IsReading() const { return db != nullptr; }

private:
    sqlite3 *db = nullptr;
};

// Table 5 holds a visit with its bill of 130; 4 and 7 are vacant; 可乐 has a stock of 8.
class CommitFailure : public FloorDatabaseTest
{
protected:
    void SetUp() override
    {
        FloorDatabaseTest::SetUp();
        billId = PutVisit(5, TableInUse, QStringLiteral("2024050001"), start, QStringLiteral("20"),
                          QStringLiteral("130"));
        colaId = AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("8"));
        // The commit gives up on the reader's lock soon.
        Exec(QStringLiteral("PRAGMA busy_timeout = 100"));
    }

    QVector<DetailLine> Cola() const
    {
        return {{colaId, QStringLiteral("可乐"), QStringLiteral("6"), QStringLiteral("2"),
                 QStringLiteral("瓶"), QStringLiteral("8")}};
    }

    QString billId, colaId;
};

// A commit refused by the file is a failure, the transaction's statements are rolled back, and
// the connection is free for the next write: once the reader has gone, the same write
// succeeds. The writes follow one visit: opened on 4, goods added on 5, 5 moved to 7, 7
// cleared.
TEST_F(CommitFailure, a_refused_commit_is_a_failure_and_writes_nothing)
{
    const struct
    {
        const char *what;
        std::function<bool()> write; // whether it said written
    } cases[] = {
        {"sale",
         [&] {
             const OpeningSale sale{{.tableId = TableIdOf(4),
                                     .amountDue = QStringLiteral("126"),
                                     .deposit = QStringLiteral("20"),
                                     .serial = QStringLiteral("2024050002"),
                                     .adults = QStringLiteral("2"),
                                     .children = QStringLiteral("0"),
                                     .tableNumber = QStringLiteral("4"),
                                     .diners = QStringLiteral("2"),
                                     .lines = Cola()},
                                    start,
                                    {}};
             return WriteOpeningSale(db, sale) == SaleWriteResult::Written;
         }},
        {"purchase",
         [&] {
             const QString serial = QStringLiteral("2024050001");
             const Purchase purchase{TableIdOf(5),
                                     billId,
                                     serial,
                                     QStringLiteral("6"),
                                     {},
                                     Cola(),
                                     NewestGoodsLineOfVisit(db, serial)};
             return WritePurchase(db, purchase).result == PurchaseWriteResult::Written;
         }},
        {"table move",
         [&] {
             SelectedVisit visit;
             visit.tableId = TableIdOf(5);
             visit.status = TableInUse;
             visit.serial = QStringLiteral("2024050001");
             visit.start = start;
             visit.deposit = QStringLiteral("20");
             visit.total = QStringLiteral("136");
             visit.billId = billId;
             return MoveTableOccupancy(db, visit, QStringLiteral("7"));
         }},
        {"clearing",
         [&] {
             return ClearVisit(db, {TableIdOf(7), QStringLiteral("2024050001"), billId},
                               QStringLiteral("100"))
                 == CloseVisitResult::Closed;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = DumpSaleTables();
        {
            ReaderOnFile reader(databasePath, configuration.databasePassword);
            ASSERT_TRUE(reader.IsReading());
            StandardErrorCapture log;
            EXPECT_FALSE(c.write());
            EXPECT_TRUE(log.Text().contains(QStringLiteral("commit failed")))
                << log.Text().toStdString();
        }
        EXPECT_EQ(DumpSaleTables(), before);
        ASSERT_TRUE(c.write());
        EXPECT_NE(DumpSaleTables(), before);
    }
}

} // namespace
