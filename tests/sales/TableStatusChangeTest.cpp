/*
 * Checks that a table's status is rewritten only when the stored status still equals the status
 * the cashier was shown. The check compares and writes in one step, so a change another cashier
 * made in the meantime is kept. A missing or non-numeric table id writes nothing and reads back as
 * an empty status. The file also fixes the five status texts and the picture index of each, with
 * any other text getting noTablePicture.
 */
#include "FloorDatabase.h"

#include "sales/TableClearing.h"
#include "sales/TableStatus.h"

namespace {

using TableStatusChange = FloorDatabaseTest;

// A status changes only from the one the cashier saw; any other stored status stays.
TEST_F(TableStatusChange, only_from_the_status_shown)
{
    const struct
    {
        const QString stored, shown, wanted;
        bool written;
    } cases[] = {
        {TableVacant, TableVacant, TableReserved, true},
        {TableVacant, TableVacant, TableDisabled, true},
        {TableReserved, TableReserved, TableVacant, true},
        {TableDisabled, TableDisabled, TableVacant, true},
        // Another cashier reserved, opened or disabled the table since.
        {TableReserved, TableVacant, TableDisabled, false},
        {TableInUse, TableVacant, TableReserved, false},
        {TableTimedOut, TableReserved, TableVacant, false},
        {TableDisabled, TableReserved, TableVacant, false},
    };
    // One table row is reused. Each case first forces its own stored status, so no case depends on
    // the ones before it.
    const QString tableId = TableIdOf(4);
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(c.stored + QStringLiteral(" shown as ") + c.shown).toStdString());
        Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 桌号 = 4"), {c.stored});
        EXPECT_EQ(ChangeTableStatus(db, tableId, c.shown, c.wanted), c.written);
        // After a refusal the stored status is still the forced one.
        EXPECT_EQ(StoredTableStatus(db, tableId), c.written ? c.wanted : c.stored);
    }
}

TEST_F(TableStatusChange, a_missing_table_changes_nothing_and_has_no_status)
{
    const QStringList before = Dump(QStringLiteral("桌台"));
    EXPECT_FALSE(ChangeTableStatus(db, QStringLiteral("99999"), TableVacant, TableReserved));
    EXPECT_FALSE(ChangeTableStatus(db, QStringLiteral("x"), TableVacant, TableReserved));
    EXPECT_EQ(Dump(QStringLiteral("桌台")), before);
    // A missing table reads back as an empty string, not as an error value.
    EXPECT_EQ(StoredTableStatus(db, QStringLiteral("99999")), QString());
}

TEST(TableStatusText, the_five_statuses_and_their_pictures)
{
    EXPECT_EQ(QStringList({TableVacant, TableInUse, TableTimedOut, TableReserved, TableDisabled}),
              QStringList({"虚席以待", "使用中", "超时了", "预留中", "停用中"}));
    for (int picture = 0; const QString &status :
                          {TableVacant, TableInUse, TableTimedOut, TableReserved, TableDisabled}) {
        // The pictures are numbered 0 to 4 in the order the statuses are listed.
        EXPECT_EQ(TableStatusPicture(status), picture++);
        EXPECT_TRUE(IsKnownTableStatus(status));
    }
    // Matching is exact: an empty text, a partial text and a text with a leading space are all
    // unknown.
    for (const char *other : {"", "使用", " 使用中", "空闲"}) {
        EXPECT_EQ(TableStatusPicture(QString::fromUtf8(other)), noTablePicture);
        EXPECT_FALSE(IsKnownTableStatus(QString::fromUtf8(other)));
    }
}

} // namespace
