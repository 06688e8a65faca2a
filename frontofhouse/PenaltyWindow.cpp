#include "frontofhouse/PenaltyWindow.h"

#include "ui_PenaltyWindow.h"

#include "data/SharedDatabase.h"
#include "platform/MessageBox.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"
#include "sales/TableStatusRule.h"

#include <QRegularExpressionValidator>

PenaltyWindow::PenaltyWindow(const VisitToClose &visit, std::function<void()> visitChanged,
                             QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::PenaltyWindow>())
    , visit(visit)
    , visitChanged(std::move(visitChanged))
{
    ui->setupUi(this);
    RemoveDefaultButtons(this);
    ui->编辑框1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    connect(ui->按钮1, &QPushButton::clicked, this, &PenaltyWindow::ApplyPenalty);
    PenaltyWindowCreated();
}

PenaltyWindow::~PenaltyWindow() = default;

void PenaltyWindow::PenaltyWindowCreated()
{
    ConnectSharedDatabaseOrTell();
}

void PenaltyWindow::ApplyPenalty()
{
    // The bill total is read inside the write: a purchase settled since this window opened
    // stays on the bill.
    switch (ClosePenalisedVisitLessAmount(sharedDatabase.数据库连接1, visit, ui->编辑框1->text())) {
    case CloseVisitResult::Closed:
        ShowMessage(QStringLiteral("罚金扣除成功，结账已完成"), MessageStyle::Information);
        break;
    case CloseVisitResult::TableNotHeld:
        RefuseStaleVisit();
        return;
    case CloseVisitResult::TableFailed:
        ShowMessage(QStringLiteral("清台失败"));
        return;
    case CloseVisitResult::BillFailed:
        ShowMessage(QStringLiteral("罚金扣除失败"), MessageStyle::Error);
        return;
    }
    if (visitChanged)
        visitChanged();
    DestroyWindow(this);
}

// The table was cleared, changed or taken by another visit while the window was open: the
// refusal its stored status gives, or the failure.
void PenaltyWindow::RefuseStaleVisit()
{
    const StatusDecision decision = DecideTableOperation(
        TableOperation::Penalty, StoredTableStatus(sharedDatabase.数据库连接1, visit.tableId));
    if (decision.verdict == StatusVerdict::Refused)
        ShowMessage(decision.refusal, MessageStyle::Information);
    else
        ShowMessage(QStringLiteral("清台失败"));
    if (visitChanged)
        visitChanged();
    DestroyWindow(this);
}
