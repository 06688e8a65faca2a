/*
 * Checks DecideTableOperation against a table covering each operation with the five stored
 * statuses, plus an unknown status and an empty one. A verdict is allowed, refused (with a refusal
 * text) or ignored (with an empty text). Clear, Move, Penalty and Reprint are refused on a vacant,
 * disabled or reserved table and allowed on one that is in use or timed out. Clear alone is also
 * allowed on an unknown or empty status, while the others ignore both. Disable and Reserve are
 * allowed only from vacant, and Release only from disabled or reserved. StatusAfter names the
 * status that each of these last three writes and is empty for the other four.
 */
#include "sales/TableStatusRule.h"

#include "sales/TableStatus.h"

#include <gtest/gtest.h>

namespace {

// The short aliases keep each case on one line of the table.
constexpr auto allowed = StatusVerdict::Allowed;
constexpr auto refused = StatusVerdict::Refused;
constexpr auto ignored = StatusVerdict::Ignored;

// The refusal text is empty for every case whose verdict is not refused.
struct RuleCase
{
    TableOperation operation;
    const char *status;
    StatusVerdict verdict;
    const char *refusal;
};

// Every operation against the five statuses, an unknown status and an empty one (a table row
// whose status was never written).
const RuleCase ruleCases[] = {
    {TableOperation::Clear, "虚席以待", refused, "当前就是空台，无法清台"},
    {TableOperation::Clear, "停用中", refused, "当前停用中，无法清台"},
    {TableOperation::Clear, "预留中", refused, "当前预留中，无法清台"},
    {TableOperation::Clear, "使用中", allowed, ""},
    {TableOperation::Clear, "超时了", allowed, ""},
    {TableOperation::Clear, "维修中", allowed, ""},
    {TableOperation::Clear, "", allowed, ""},

    {TableOperation::Move, "虚席以待", refused, "当前就是空台，无法换台"},
    {TableOperation::Move, "停用中", refused, "当前停用中，无法换台"},
    {TableOperation::Move, "预留中", refused, "当前预留中，无法换台"},
    {TableOperation::Move, "使用中", allowed, ""},
    {TableOperation::Move, "超时了", allowed, ""},
    {TableOperation::Move, "维修中", ignored, ""},
    {TableOperation::Move, "", ignored, ""},

    {TableOperation::Penalty, "虚席以待", refused, "当前就是空台，无法罚金输入"},
    {TableOperation::Penalty, "停用中", refused, "当前停用中，无法罚金输入"},
    {TableOperation::Penalty, "预留中", refused, "当前预留中，无法罚金输入"},
    {TableOperation::Penalty, "使用中", allowed, ""},
    {TableOperation::Penalty, "超时了", allowed, ""},
    {TableOperation::Penalty, "维修中", ignored, ""},
    {TableOperation::Penalty, "", ignored, ""},

    {TableOperation::Reprint, "虚席以待", refused, "当前就是空台，无法打印"},
    {TableOperation::Reprint, "停用中", refused, "当前停用中，无法打印"},
    {TableOperation::Reprint, "预留中", refused, "当前预留中，无法打印"},
    {TableOperation::Reprint, "使用中", allowed, ""},
    {TableOperation::Reprint, "超时了", allowed, ""},
    {TableOperation::Reprint, "维修中", ignored, ""},
    {TableOperation::Reprint, "", ignored, ""},

    {TableOperation::Disable, "虚席以待", allowed, ""},
    {TableOperation::Disable, "停用中", refused, "当前状态无法更改，只有预留和停用才可以操作"},
    {TableOperation::Disable, "预留中", refused, "当前状态无法更改，只有预留和停用才可以操作"},
    {TableOperation::Disable, "使用中", refused, "当前状态无法更改，只有预留和停用才可以操作"},
    {TableOperation::Disable, "超时了", refused, "当前状态无法更改，只有预留和停用才可以操作"},
    {TableOperation::Disable, "维修中", ignored, ""},
    {TableOperation::Disable, "", ignored, ""},

    {TableOperation::Reserve, "虚席以待", allowed, ""},
    {TableOperation::Reserve, "停用中", refused, "当前状态无法更改，只有预留和停用才可以操作"},
    {TableOperation::Reserve, "预留中", refused, "当前状态无法更改，只有预留和停用才可以操作"},
    {TableOperation::Reserve, "使用中", refused, "当前状态无法更改，只有预留和停用才可以操作"},
    {TableOperation::Reserve, "超时了", refused, "当前状态无法更改，只有预留和停用才可以操作"},
    {TableOperation::Reserve, "", ignored, ""},

    {TableOperation::Release, "虚席以待", refused, "当前状态无法更改，只有预留和停用才可以操作"},
    {TableOperation::Release, "停用中", allowed, ""},
    {TableOperation::Release, "预留中", allowed, ""},
    {TableOperation::Release, "使用中", refused, "当前状态无法更改，只有预留和停用才可以操作"},
    {TableOperation::Release, "超时了", refused, "当前状态无法更改，只有预留和停用才可以操作"},
    {TableOperation::Release, "维修中", ignored, ""},
};

TEST(TableStatusRule, each_operation_against_each_status)
{
    for (const RuleCase &ruleCase : ruleCases) {
        const QString status = QString::fromUtf8(ruleCase.status);
        // The operation is traced as its integer value next to the status text, so a failing row
        // can be found in the table.
        SCOPED_TRACE(testing::Message() << "operation " << int(ruleCase.operation) << " status \""
                                        << ruleCase.status << "\"");
        const StatusDecision decision = DecideTableOperation(ruleCase.operation, status);
        EXPECT_EQ(decision.verdict, ruleCase.verdict);
        // The refusal is compared in every case, so allowed and ignored decisions must carry an
        // empty text.
        EXPECT_EQ(decision.refusal, QString::fromUtf8(ruleCase.refusal));
    }
}

TEST(TableStatusRule, a_status_change_names_the_status_it_writes)
{
    EXPECT_EQ(StatusAfter(TableOperation::Disable), TableDisabled);
    EXPECT_EQ(StatusAfter(TableOperation::Reserve), TableReserved);
    EXPECT_EQ(StatusAfter(TableOperation::Release), TableVacant);
    // The four visit operations write no status, so StatusAfter returns an empty string for them.
    for (TableOperation operation : {TableOperation::Clear, TableOperation::Move,
                                     TableOperation::Penalty, TableOperation::Reprint})
        EXPECT_TRUE(StatusAfter(operation).isEmpty());
}

} // namespace
