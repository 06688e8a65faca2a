#include "frontofhouse/PenaltyWindow.h"

#include "ui_PenaltyWindow.h"

#include "data/FloorSelection.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/MainWindow.h"
#include "frontofhouse/VisitEnded.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"
#include "sales/SelectedVisit.h"
#include "sales/TableStatus.h"

#include <QRegularExpressionValidator>
#include <QTreeWidgetItem>

namespace {

// Why a penalty cannot be entered for a table in this status; empty when it can (or when
// the status is no known one).
QString PenaltyRefusal(const QString &status)
{
    if (status == TableVacant)
        return QStringLiteral("当前就是空台，无法罚金输入");
    if (status == TableDisabled)
        return QStringLiteral("当前停用中，无法罚金输入");
    if (status == TableReserved)
        return QStringLiteral("当前预留中，无法罚金输入");
    return {};
}

bool AcceptsPenalty(const QString &status)
{
    return status == TableInUse || status == TableTimedOut;
}

} // namespace

PenaltyWindow::PenaltyWindow(const VisitToClose &visit, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PenaltyWindow>()), visit(visit)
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
    if (!ConnectSharedDatabase())
        ShowMessage(QStringLiteral("数据库连接失败"), MessageStyle::Error);
}

void PenaltyWindow::ApplyPenalty()
{
    MainWindow *main = MainWindow::Instance();
    // The bill total is read inside the write: a purchase settled since this window opened
    // stays on the bill.
    QString price;
    switch (ClosePenalisedVisitLessAmount(sharedDatabase.数据库连接1, visit, ui->编辑框1->text(),
                                          &price)) {
    case CloseVisitResult::Closed:
        if (main)
            main->ShowClosedVisitPrice(price);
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

    if (main) {
        if (PanelShowsVisit(*main, visit))
            ShowVisitEnded(*main);
        else
            main->RefreshFloor(); // the panel shows another table now: leave it as it is
    }
    DestroyWindow(this);
}

// The table was cleared, changed or taken by another visit while the window was open.
void PenaltyWindow::RefuseStaleVisit()
{
    const QString refusal
        = PenaltyRefusal(StoredTableStatus(sharedDatabase.数据库连接1, visit.tableId));
    if (refusal.isEmpty())
        ShowMessage(QStringLiteral("清台失败"));
    else
        ShowMessage(refusal, MessageStyle::Information);
    if (MainWindow *main = MainWindow::Instance())
        main->RefreshFloor();
    DestroyWindow(this);
}

void OpenPenaltyWindow(MainWindow &window)
{
    const QTreeWidgetItem *seat = window.CurrentSeatRow();
    if (!seat)
        return;
    const QString status = seat->text(2);
    if (const QString refusal = PenaltyRefusal(status); !refusal.isEmpty()) {
        ShowMessage(refusal, MessageStyle::Information);
        return;
    }
    if (!AcceptsPenalty(status) || !floorSelection.valid
        || seat->text(0) != floorSelection.selectedTableId)
        return;

    const VisitToClose visit = SelectedVisitToClose(window);
    PenaltyWindow *open = FindOpenWindow<PenaltyWindow>();
    if (open && !(open->Visit() == visit)) {
        DestroyWindow(open); // the cashier has chosen another table since
        open = nullptr;
    }
    if (!open)
        open = LoadWindow<PenaltyWindow>(visit, &window);
    open->show();
    open->raise();
    open->activateWindow();
}
