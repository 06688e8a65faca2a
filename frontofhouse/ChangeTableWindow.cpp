#include "frontofhouse/ChangeTableWindow.h"

#include "ui_ChangeTableWindow.h"

#include "data/SharedDatabase.h"
#include "frontofhouse/TableTitle.h"
#include "platform/MessageBox.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"
#include "sales/TableMoves.h"

ChangeTableWindow::ChangeTableWindow(const SelectedVisit &visit, std::function<void()> visitChanged,
                                     QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ChangeTableWindow>())
    , visit(visit)
    , visitChanged(std::move(visitChanged))
{
    ui->setupUi(this);
    RemoveDefaultButtons(this);
    // The visit moved is the one of this table: the title says which one.
    setWindowTitle(TitleNamingTable(windowTitle(), visit.tableNumber));
    connect(ui->换台_按钮, &QPushButton::clicked, this, &ChangeTableWindow::ChangeTable);
    ChangeTableWindowCreated();
}

ChangeTableWindow::~ChangeTableWindow() = default;

void ChangeTableWindow::ChangeTableWindowCreated()
{
    ConnectSharedDatabaseOrTell();
    FillVacantTableCombo();
}

void ChangeTableWindow::FillVacantTableCombo()
{
    // A floor that cannot be read offers no table to move to.
    const QStringList numbers
        = VacantTableNumbers(sharedDatabase.数据库连接1).value_or(QStringList());
    ui->换台_组合框->clear();
    ui->换台_组合框->addItems(numbers);
    ui->换台_组合框->setCurrentIndex(ui->换台_组合框->count() > 0 ? 0 : -1);
}

void ChangeTableWindow::ChangeTable()
{
    const QString target
        = ui->换台_组合框->currentIndex() >= 0 ? ui->换台_组合框->currentText() : QString();

    // The old table must still hold the visit: a second move of the same visit writes nothing.
    if (!MoveTableOccupancy(sharedDatabase.数据库连接1, visit, target)) {
        ShowMessage(QStringLiteral("换台失败"), MessageStyle::Error, {}, this);
        return;
    }
    if (visitChanged)
        visitChanged();
    DestroyWindow(this);
}
