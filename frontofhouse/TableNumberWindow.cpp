/*
 * Runs the table-number window. It fills its list from the shared database, then adds or deletes a
 * table through the table-number functions and tells the cashier the result of each. The
 * constructor connects the buttons and then reads the list once. After a successful add or delete,
 * ReloadAfterChange destroys this window and opens a fresh one over the same owner, so the list is
 * read again. Only after that is tablesChanged called.
 */
#include "frontofhouse/TableNumberWindow.h"

#include "ui_TableNumberWindow.h"

#include "data/SharedDatabase.h"
#include "frontofhouse/TableStatusIcons.h"
#include "platform/MessageBox.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"
#include "sales/TableMoves.h"
#include "sales/TableNumbers.h"

#include <QPointer>
#include <utility>

namespace {

// Where each entry keeps the row's key and status; its text is the table number.
constexpr int tableIdRole = Qt::UserRole;
constexpr int tableStatusRole = Qt::UserRole + 1;

} // namespace

void ShowTableNumberWindow(QWidget &owner, std::function<void()> tablesChanged)
{
    OpenWindowOnce<TableNumberWindow>(WindowShowing::ShownInFront, owner, std::move(tablesChanged));
}

TableNumberWindow::TableNumberWindow(QWidget &owner, std::function<void()> tablesChanged)
    : QDialog(&owner)
    , ui(std::make_unique<Ui::TableNumberWindow>())
    , tablesChanged(std::move(tablesChanged))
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
    // The connection is made first because the list read below goes through 数据库连接1.
    ConnectSharedDatabaseOrTell();
    FillTableNumberList();
}

void TableNumberWindow::FillTableNumberList()
{
    // A list that cannot be read stays empty; the reason is logged.
    const QList<TableNumberRow> tables
        = ReadTableNumbers(sharedDatabase.数据库连接1).value_or(QList<TableNumberRow>());
    // Every entry shows the first picture of the floor, whatever its status.
    const QIcon picture = TableStatusIcon(0);
    ui->会员列表->clear();
    for (const TableNumberRow &table : tables) {
        auto *entry = new QListWidgetItem(picture, table.number);
        entry->setData(tableIdRole, table.tableId);
        entry->setData(tableStatusRole, table.status);
        ui->会员列表->addItem(entry);
    }
}

void TableNumberWindow::AddTableNumber()
{
    // AddTableNumberRow checks the typed text itself; each result maps to one message, and only
    // Added reloads the window.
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
        ReloadAfterChange();
        return;
    }
}

void TableNumberWindow::DeleteTableNumber()
{
    // Only an entry the cashier can see selected is deleted; a current entry without the
    // selection is none.
    const QList<QListWidgetItem *> selected = ui->会员列表->selectedItems();
    // With no selection, an empty number is passed on, and the message of whatever result comes
    // back is shown as usual.
    const QString number = selected.isEmpty() ? QString() : selected.first()->text();
    switch (RemoveTableNumber(sharedDatabase.数据库连接1, number)) {
    // A table that holds a visit is refused with its number in the message, e.g. "2号桌正在使用中…" for
    // table 2.
    case TableNumberDeleteResult::HoldsVisit:
        ShowMessage(number + QStringLiteral("号桌正在使用中，请先清台或换台再删除"),
                    MessageStyle::Information, {}, this);
        return;
    case TableNumberDeleteResult::Failed:
        ShowMessage(QStringLiteral("删除数据失败！@"), MessageStyle::Information, {}, this);
        return;
    case TableNumberDeleteResult::Deleted:
        ShowMessage(QStringLiteral("删除数据成功"), MessageStyle::Information, {}, this);
        ReloadAfterChange();
        return;
    }
}

void TableNumberWindow::ReloadAfterChange()
{
    // The owner and the callback are copied out before DestroyWindow, because this window and its
    // members are gone afterwards. The QPointer makes an owner deleted in the meantime read as
    // null.
    const QPointer<QWidget> owner = parentWidget();
    const std::function<void()> changed = tablesChanged;
    DestroyWindow(this);
    // Without an owner, no new window is shown and tablesChanged is not called.
    if (!owner)
        return;
    // The new window reads the table list afresh in its constructor before the owner is told.
    ShowTableNumberWindow(*owner, changed);
    if (changed)
        changed();
}
