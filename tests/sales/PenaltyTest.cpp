/*
 * Tests closing a visit with a penalty. ClosePenalisedVisitLessAmount prices the bill at its
 * stored total minus an amount and reports the price it wrote, while ClosePenalisedVisit writes a
 * fixed price. When they succeed, the bill keeps its table number and loses its deposit, and table
 * 5 is left vacant with its visit fields empty. A table that holds no visit, or a bill that does
 * not belong to the visit, leaves both tables unchanged. PriceLessAmount is also tested on its own
 * for the arithmetic and rounding to the cent.
 */
#include "FloorDatabase.h"

#include "sales/TableClearing.h"
#include "sales/TableStatus.h"

namespace {

const QString serial = QStringLiteral("2024050001");
const QString start = QStringLiteral("2024年05月06日12时00分00秒");

// Table 5 holds a visit with a deposit of 330 and a bill of 1526.5.
class Penalty : public FloorDatabaseTest
{
protected:
    // Stores a visit with the given status on table 5 and keeps its bill id, together with the
    // VisitToClose that names it.
    void PutVisitOn5(const QString &status)
    {
        billId
            = PutVisit(5, status, serial, start, QStringLiteral("330"), QStringLiteral("1526.5"));
        visit = {TableIdOf(5), serial, billId};
    }

    QString billId;
    VisitToClose visit;
};

TEST_F(Penalty, the_bill_is_priced_at_its_stored_total_less_the_penalty)
{
    // Both in use and timed out count as a visit in progress.
    for (const QString &status : {TableInUse, TableTimedOut}) {
        SCOPED_TRACE(status.toStdString());
        // Clearing the bills lets each round start from a single bill.
        Exec(QStringLiteral("DELETE FROM 账单"));
        PutVisitOn5(status);
        // A purchase settled while the penalty was typed raised the bill: it is kept.
        Exec(QStringLiteral("UPDATE 账单 SET 价格 = '1546.5' WHERE 编号 = ?"),
             {billId.toLongLong()});

        QString written;
        EXPECT_EQ(ClosePenalisedVisitLessAmount(db, visit, QStringLiteral("30"), &written),
                  CloseVisitResult::Closed);
        // The price is 1546.5 − 30 = 1516.5, taken from the total stored at closing time and not
        // from the 1526.5 the visit opened with.
        EXPECT_EQ(written, QStringLiteral("1516.5"));
        EXPECT_EQ(BillOf(billId), QStringLiteral("5|1516.5|"));
        EXPECT_EQ(TableOf(5), TableVacant + QStringLiteral("||||"));
    }
}

TEST_F(Penalty, a_fixed_price_closes_the_visit_the_same_way)
{
    PutVisitOn5(TableTimedOut);
    EXPECT_EQ(ClosePenalisedVisit(db, visit, QStringLiteral("1500")), CloseVisitResult::Closed);
    EXPECT_EQ(BillOf(billId), QStringLiteral("5|1500|"));
    EXPECT_EQ(TableOf(5), TableVacant + QStringLiteral("||||"));
}

TEST_F(Penalty, a_table_without_a_visit_in_progress_or_without_its_bill_writes_nothing)
{
    PutVisitOn5(TableInUse);
    const struct
    {
        const char *what;
        const QString status;
        QString billId;
        CloseVisitResult result;
    } cases[] = {
        {"reserved", TableReserved, billId, CloseVisitResult::TableNotHeld},
        {"disabled", TableDisabled, billId, CloseVisitResult::TableNotHeld},
        {"vacant", TableVacant, billId, CloseVisitResult::TableNotHeld},
        {"no bill", TableInUse, QString(), CloseVisitResult::BillFailed},
        {"the bill of another serial", TableInUse, QStringLiteral("99999"),
         CloseVisitResult::BillFailed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 桌号 = 5"), {c.status});
        const QStringList before = DumpVisitTables();
        VisitToClose penalised = visit;
        penalised.billId = c.billId;
        // A marker value shows that a refused close leaves the output argument untouched.
        QString written = QStringLiteral("untouched");
        EXPECT_EQ(ClosePenalisedVisitLessAmount(db, penalised, QStringLiteral("30"), &written),
                  c.result);
        // The fixed-price close is refused in the same cases, even for a price of 0.
        EXPECT_EQ(ClosePenalisedVisit(db, penalised, QStringLiteral("0")), c.result);
        EXPECT_EQ(written, QStringLiteral("untouched"));
        EXPECT_EQ(DumpVisitTables(), before);
    }
}

TEST(PenaltyPrice, the_total_less_the_amount_to_the_cent)
{
    const struct
    {
        const char *total, *amount, *price;
    } cases[] = {
        {"1526.5", "30", "1496.5"}, {"0.3", "0.1", "0.2"},
        {"100", "", "100"},         {"", "5", "-5"},
        {"abc", "1", "-1"},         {"100", "12.345", "87.66"},
        {" 100 ", "0.005", "100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.total) + " - " + c.amount);
        EXPECT_EQ(PriceLessAmount(QString::fromUtf8(c.total), QString::fromUtf8(c.amount)),
                  QString::fromUtf8(c.price));
    }
}

} // namespace
