/*
 * Builds the account and rights window. The account tree is filled from the shared database, and
 * choosing a row copies its name, remark, type and rights ticks into the edit fields. Add, modify
 * and delete read those fields back through TypedAccount and CurrentId. The rights text of each
 * account is kept in accountPermissionTexts at the same position as its row, so a row's top-level
 * index finds its text. Each successful change refreshes the list through Reload, which destroys
 * this window and opens a fresh one.
 */
#include "backoffice/PermissionWindow.h"

#include "ui_PermissionWindow.h"

#include "data/SharedDatabase.h"
#include "office/Accounts.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"

#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QStyle>

namespace {

// Column positions in the account tree. The id and remark columns are hidden but still hold the
// values that CurrentId and UserRowSelected read back.
constexpr int idColumn = 0;
constexpr int nameColumn = 1;
constexpr int typeColumn = 2;
constexpr int remarkColumn = 3;
// Where a row keeps the index of its icon.
constexpr int iconRole = Qt::UserRole;

// The type text that marks an administrator. AccountIcon and UserRowSelected compare it exactly,
// so any other text, including the empty one, counts as a non-administrator.
const QString administratorType = QStringLiteral("超级管理员");

// The two small pictures of the list: a head and shoulders, gold for administrators.
QIcon AccountPicture(int index)
{
    // Drawn at 16 by 16 on a transparent ground: a circle for the head over a rounded box for the
    // shoulders. Index 0 picks the gold brush and any other index picks the blue one.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(index == 0 ? QColor(0xD4, 0x9A, 0x00) : QColor(0x2F, 0x6D, 0xB5));
    painter.drawEllipse(QRectF(4.5, 1, 7, 7));
    painter.drawRoundedRect(QRectF(2, 9, 12, 7), 3, 3);
    return QIcon(picture);
}

} // namespace

void ShowPermissionWindow(QWidget *owner)
{
    OpenWindowOnce<PermissionWindow>(WindowShowing::ShownInFront, owner);
}

int PermissionWindow::AccountIcon(const QString &type)
{
    return type == administratorType ? 0 : 1;
}

void PermissionWindow::ShowRowsWhole(QListWidget *list)
{
    // Sizes as the style sheet leaves them.
    list->ensurePolished();
    // Polishing first gives sizes that already include the style sheet. Nothing is changed for an
    // empty list, for an unknown row height, or when every row at its natural height already fits
    // the room inside the frame.
    const int count = list->count();
    const int frame = 2 * list->frameWidth();
    const int room = list->height() - frame;
    const int natural = count > 0 ? list->sizeHintForRow(0) : 0;
    if (natural <= 0 || natural * count <= room)
        return;
    // Example: a room of 280 and 14 rows gives 20 per row. That height is used only if it is at
    // least the font height and the check-box indicator height, so both the text and the box stay
    // readable.
    const int low = room / count;
    const int needed = qMax(list->fontMetrics().height(),
                            list->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, list));
    if (low >= needed) {
        for (int i = 0; i < count; ++i) {
            const QSize hint = list->sizeHintForIndex(list->model()->index(i, 0));
            // Each item keeps its own width hint and takes the lowered height.
            list->item(i)->setSizeHint(QSize(hint.width(), low));
        }
        return;
    }
    // When the rows would be too low to read, the list is shortened instead to the largest whole
    // number of natural rows, at least one, and scrolls by whole items. Example: a room of 280
    // with natural rows of 22 keeps 12 rows, which is 264 plus the frame.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->resize(list->width(), qMax(1, room / natural) * natural + frame);
}

PermissionWindow::PermissionWindow(QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::PermissionWindow>())
{
    ui->setupUi(this);
    RemoveDefaultButtons(this);
    // The fourteen rights overrun the list by half a row at the usual row height.
    ShowRowsWhole(ui->管理权限列表);
    // The last section is not stretched, so the fixed widths of the name and type columns hold.
    QHeaderView *header = ui->管理员列表框->header();
    header->setStretchLastSection(false);
    ui->管理员列表框->setColumnWidth(nameColumn, 70);
    ui->管理员列表框->setColumnWidth(typeColumn, 80);
    ui->管理员列表框->setColumnHidden(idColumn, true);
    ui->管理员列表框->setColumnHidden(remarkColumn, true);
    // Moving the current row, by mouse or keys, refills the edit fields and the ticks. A null
    // current row is ignored in UserRowSelected.
    connect(ui->管理员列表框, &QTreeWidget::currentItemChanged, this,
            &PermissionWindow::UserRowSelected);
    connect(ui->管理_全选, &QPushButton::clicked, this, &PermissionWindow::CheckAllPermissions);
    connect(ui->管理_反选, &QPushButton::clicked, this, &PermissionWindow::InvertPermissions);
    connect(ui->管理_添加, &QPushButton::clicked, this, &PermissionWindow::AddUser);
    connect(ui->管理_修改, &QPushButton::clicked, this, &PermissionWindow::ModifyUser);
    connect(ui->管理_删除, &QPushButton::clicked, this, &PermissionWindow::DeleteUser);
    PermissionWindowCreated();
}

PermissionWindow::~PermissionWindow() = default;

void PermissionWindow::PermissionWindowCreated()
{
    ConnectSharedDatabaseOrTell();
    FillUserList(ListAccounts(sharedDatabase.数据库连接1));
    // No type is chosen until the owner picks one: a new account is never an administrator
    // by default.
    ui->管理组合框->setCurrentIndex(-1);
}

void PermissionWindow::FillUserList(const QVector<AccountRow> &accounts)
{
    QTreeWidget *list = ui->管理员列表框;
    // The two icons are made once per fill and shared by every row.
    const QIcon pictures[] = {AccountPicture(0), AccountPicture(1)};
    // The tree and the rights texts are cleared together so that their positions stay aligned.
    list->clear();
    accountPermissionTexts.clear();
    // The password column is never listed.
    for (const AccountRow &account : accounts) {
        auto *row = new QTreeWidgetItem(list);
        row->setText(idColumn, account.id);
        row->setText(nameColumn, account.name);
        row->setText(typeColumn, account.type);
        row->setText(remarkColumn, account.remark);
        const int icon = AccountIcon(account.type);
        row->setIcon(nameColumn, pictures[icon]);
        // The icon index is stored on the row as data as well as shown.
        row->setData(nameColumn, iconRole, icon);
        accountPermissionTexts.append(account.permissionFlags);
    }
    // After a fill no row is current, so the edit fields keep what they held until the user picks
    // a row.
    list->setCurrentItem(nullptr);
}

void PermissionWindow::UserRowSelected()
{
    QTreeWidgetItem *row = ui->管理员列表框->currentItem();
    if (!row)
        return;
    ui->管理_帐号->setText(row->text(nameColumn));
    ui->管理_备注->setText(row->text(remarkColumn));
    // The password box is emptied rather than filled, because the rows hold no password.
    ui->管理_密码->clear();
    // Any type other than the administrator text selects the second entry of the type box.
    ui->管理组合框->setCurrentIndex(row->text(typeColumn) == administratorType ? 0 : 1);

    // The row's top-level index finds its rights text. value() gives an empty text for an index
    // outside the list. PermissionTicks is asked for as many ticks as the rights list has items.
    const int index = ui->管理员列表框->indexOfTopLevelItem(row);
    const QVector<bool> ticks
        = PermissionTicks(accountPermissionTexts.value(index), ui->管理权限列表->count());
    for (int i = 0; i < ui->管理权限列表->count(); ++i)
        ui->管理权限列表->item(i)->setCheckState(ticks[i] ? Qt::Checked : Qt::Unchecked);
}

void PermissionWindow::CheckAllPermissions()
{
    for (int i = 0; i < ui->管理权限列表->count(); ++i)
        ui->管理权限列表->item(i)->setCheckState(Qt::Checked);
}

void PermissionWindow::InvertPermissions()
{
    for (int i = 0; i < ui->管理权限列表->count(); ++i) {
        QListWidgetItem *item = ui->管理权限列表->item(i);
        // A partially checked item counts as unchecked, so it becomes checked.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

AccountInput PermissionWindow::TypedAccount() const
{
    // One tick per rights item, in list order, is turned into the stored flags text.
    QVector<bool> ticks;
    for (int i = 0; i < ui->管理权限列表->count(); ++i)
        ticks.append(ui->管理权限列表->item(i)->checkState() == Qt::Checked);
    AccountInput account;
    account.name = ui->管理_帐号->text();
    account.password = ui->管理_密码->text();
    account.permissionFlags = PermissionFlagsText(ticks);
    // A type box with nothing chosen gives an empty type rather than the text of any entry.
    account.type = ui->管理组合框->currentIndex() < 0 ? QString() : ui->管理组合框->currentText();
    account.remark = ui->管理_备注->text();
    return account;
}

QString PermissionWindow::CurrentId() const
{
    // Only a row the user can see selected is the one acted on.
    QTreeWidgetItem *row = ui->管理员列表框->currentItem();
    // A current row that is no longer selected, such as after the selection is cleared, gives the
    // empty id.
    if (!row || !row->isSelected())
        return {};
    return row->text(idColumn);
}

namespace {

const QString duplicateText = QStringLiteral("该桌户已存在，请重新输入！");
const QString emptyNameText = QStringLiteral("请输帐号！");
QString UnsavableNameText(const QString &name)
{
    // Quotes the characters of the name that CharactersGbkCannotHold reports.
    return QStringLiteral("帐号中的“%1”无法保存，请换用其他字符！")
        .arg(CharactersGbkCannotHold(name));
}

const QString lastManagerText
    = QStringLiteral("至少要保留一个有“权限管理”权限并设有密码的帐号，否则将无人能登录管理帐号！");

} // namespace

void PermissionWindow::AddUser()
{
    const AccountInput typed = TypedAccount();
    // AddAccount checks the typed account. This method only maps each result to a message, and
    // only Done reloads the window.
    switch (AddAccount(sharedDatabase.数据库连接1, typed)) {
    case AccountResult::EmptyName:
        ShowMessage(emptyNameText, 0, {}, this);
        return;
    case AccountResult::UnsavableName:
        ShowMessage(UnsavableNameText(typed.name), 0, {}, this);
        return;
    case AccountResult::Duplicate:
        ShowMessage(duplicateText, 0, {}, this);
        return;
    case AccountResult::Done:
        ShowMessage(QStringLiteral("添加完成"), MessageStyle::Information, {}, this);
        Reload();
        return;
    // Any result not handled above is shown as a failure.
    default:
        ShowMessage(QStringLiteral("添加失败"), MessageStyle::Error, {}, this);
        return;
    }
}

void PermissionWindow::ModifyUser()
{
    if (ShowMessage(QStringLiteral("是否要修改数据？"),
                    MessageStyle::Information | MessageStyle::YesNo, {}, this)
        != MessageAnswer::Yes)
        return;
    const AccountInput typed = TypedAccount();
    // CurrentId may be empty when no row is selected. ModifyAccount receives it as it is, and its
    // result decides the message.
    switch (ModifyAccount(sharedDatabase.数据库连接1, CurrentId(), typed)) {
    case AccountResult::EmptyName:
        ShowMessage(emptyNameText, 0, {}, this);
        return;
    case AccountResult::UnsavableName:
        ShowMessage(UnsavableNameText(typed.name), 0, {}, this);
        return;
    case AccountResult::Duplicate:
        ShowMessage(duplicateText, 0, {}, this);
        return;
    case AccountResult::LastAdministrator:
        ShowMessage(lastManagerText, MessageStyle::Warning, {}, this);
        return;
    case AccountResult::Done:
        ShowMessage(QStringLiteral("修改完成"), MessageStyle::Information, {}, this);
        Reload();
        return;
    default:
        ShowMessage(QStringLiteral("修改失败"), MessageStyle::Error, {}, this);
        return;
    }
}

void PermissionWindow::DeleteUser()
{
    const QString id = CurrentId();
    // Unlike modify, delete refuses an empty id itself, before it asks for confirmation.
    if (id.isEmpty()) {
        ShowMessage(QStringLiteral("删除失败"), MessageStyle::Error, {}, this);
        return;
    }
    if (ShowMessage(QStringLiteral("是否要删除数据？"),
                    MessageStyle::Information | MessageStyle::YesNo, {}, this)
        != MessageAnswer::Yes)
        return;
    switch (DeleteAccount(sharedDatabase.数据库连接1, id)) {
    case AccountResult::LastAdministrator:
        ShowMessage(lastManagerText, MessageStyle::Warning, {}, this);
        return;
    case AccountResult::Done:
        ShowMessage(QStringLiteral("删除完成"), MessageStyle::Information, {}, this);
        Reload();
        return;
    default:
        ShowMessage(QStringLiteral("删除失败"), MessageStyle::Error, {}, this);
        return;
    }
}

void PermissionWindow::Reload()
{
    // QPointer becomes null if the owner is deleted, so the fresh window never gets a dangling
    // owner.
    QPointer<QWidget> owner = parentWidget();
    // This window is destroyed first, so the fresh one is opened anew instead of this one being
    // brought to the front.
    DestroyWindow(this);
    ShowPermissionWindow(owner.data());
}
