#include "frontofhouse/TableNumberWindow.h"

#include "ui_TableNumberWindow.h"

#include "data/SharedDatabase.h"
#include "frontofhouse/MainWindow.h"
#include "frontofhouse/TableStatusIcons.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"
#include "sales/SalesQueries.h"
#include "sales/TableMoves.h"

namespace {

// Where each entry keeps the row's key and status; its text is the table number.
constexpr int tableIdRole = Qt::UserRole;
constexpr int tableStatusRole = Qt::UserRole + 1;

} // namespace

void ShowTableNumberWindow(MainWindow &mainWindow)
{
    TableNumberWindow *window = LoadWindow<TableNumberWindow>(mainWindow);
    window->show();
    window->raise();
    window->activateWindow();
}

TableNumberWindow::TableNumberWindow(MainWindow &owner)
    : QDialog(&owner), ui(std::make_unique<Ui::TableNumberWindow>()), mainWindow(&owner)
{
    ui->setupUi(this);
    RemoveDefaultButtons(this);
    connect(ui->添加座号_按钮, &QPushButton::clicked, this, &TableNumberWindow::AddTableNumber);
    connect(ui->删除_按钮, &QPushButton::clicked, this, &TableNumberWindow::DeleteTableNumber);
    TableNumberWindowCreated();
}

TableNumberWindow::~TableNumberWindow() = default;

void TableNumberWindow::TableNumberWindowCreated()
{
    if (!ConnectSharedDatabase())
        ShowMessage(QStringLiteral("数据库连接失败"), MessageStyle::Error);
    OpenTables(sharedDatabase.记录集1);
    FillTableNumberList();
}

void TableNumberWindow::FillTableNumberList()
{
    Recordset &tables = sharedDatabase.记录集1;
    // Every entry shows the first picture of the floor, whatever its status.
    const QIcon picture = TableStatusIcon(0);
    ui->会员列表->clear();
    for (tables.First(); !tables.EndOfData(); tables.Next()) {
        auto *entry = new QListWidgetItem(picture, tables.ReadText(QStringLiteral("桌号")));
        entry->setData(tableIdRole, tables.ReadText(QStringLiteral("编号")));
        entry->setData(tableStatusRole, tables.ReadText(QStringLiteral("状态")));
        ui->会员列表->addItem(entry);
    }
    tables.Close();
}

void TableNumberWindow::AddTableNumber()
{
    switch (AddTableNumberRow(sharedDatabase.数据库连接1, ui->桌号->text())) {
    case TableNumberAddResult::Empty:
        ShowMessage(QStringLiteral("请输入桌号！"), 0, {}, this);
        return;
    case TableNumberAddResult::OutOfRange:
        ShowMessage(QStringLiteral("桌号须为1到9999的整数！"), 0, {}, this);
        return;
    case TableNumberAddResult::Duplicate:
        ShowMessage(QStringLiteral("该桌号已存在，请重新输入桌号！"), 0, {}, this);
        return;
    case TableNumberAddResult::Failed:
        ShowMessage(QStringLiteral("添加记录失败！"), 0, {}, this);
        return;
    case TableNumberAddResult::Added:
        ShowMessage(QStringLiteral("添加记录成功"), 0, {}, this);
        ReloadAndRefreshFloor();
        return;
    }
}

void TableNumberWindow::DeleteTableNumber()
{
    // Only an entry the cashier can see selected is deleted; a current entry without the
    // selection is none.
    const QList<QListWidgetItem *> selected = ui->会员列表->selectedItems();
    const QString number = selected.isEmpty() ? QString() : selected.first()->text();
    if (!number.isEmpty() && TableNumberHoldsVisit(sharedDatabase.数据库连接1, number)) {
        ShowMessage(number + QStringLiteral("号桌正在使用中，请先清台或换台再删除"),
                    MessageStyle::Information, {}, this);
        return;
    }
    if (number.isEmpty() || !DeleteTableNumberRow(sharedDatabase.数据库连接1, number)) {
        ShowMessage(QStringLiteral("删除数据失败！@"), MessageStyle::Information, {}, this);
        return;
    }
    ShowMessage(QStringLiteral("删除数据成功"), MessageStyle::Information, {}, this);
    ReloadAndRefreshFloor();
}

void TableNumberWindow::ReloadAndRefreshFloor()
{
    QPointer<MainWindow> owner = mainWindow;
    DestroyWindow(this);
    if (!owner)
        return;
    ShowTableNumberWindow(*owner);
    owner->RefreshFloor();
}
