/*
 * Runs the prize management window. The list and the stock combo box are filled from one prize
 * read, and each entry carries its prize id as data. Adding a kind and taking stock in both write
 * to the database and then rebuild the window through Reload. Deleting removes the list entry and
 * its combo item in place. The stock box shows the chosen prize's stock, read again from the
 * database at each choice.
 */
#include "backoffice/PrizeManagementWindow.h"

#include "ui_PrizeManagementWindow.h"

#include "data/SharedDatabase.h"
#include "office/Prizes.h"
#include "platform/MessageBox.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"

#include <QRegularExpressionValidator>

namespace {

// The role under which each list entry keeps its prize id.
constexpr int prizeIdRole = Qt::UserRole;

} // namespace

void RunPrizeManagementWindow(QWidget *parent)
{
    // A reloaded window stays open, not modal, when this one goes at the end of its run.
    OpenWindowOnce<PrizeManagementWindow>(WindowShowing::Modal, parent);
}

PrizeManagementWindow::PrizeManagementWindow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PrizeManagementWindow>())
{
    ui->setupUi(this);
    RemoveDefaultButtons(this);
    // A whole number with an optional minus sign, short enough never to overflow the stock.
    ui->编辑框2->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,9}")), ui->编辑框2));
    connect(ui->按钮1, &QPushButton::clicked, this, &PrizeManagementWindow::AddPrize);
    connect(ui->按钮2, &QPushButton::clicked, this, &PrizeManagementWindow::DeletePrize);
    connect(ui->按钮3, &QPushButton::clicked, this, &PrizeManagementWindow::StockInPrize);
    connect(ui->按钮4, &QPushButton::clicked, this,
            &PrizeManagementWindow::ClosePrizeManagementWindow);
    connect(ui->组合框1, &QComboBox::currentIndexChanged, this,
            &PrizeManagementWindow::StockPrizeSelected);
    PrizeManagementWindowCreated();
}

PrizeManagementWindow::~PrizeManagementWindow() = default;

void PrizeManagementWindow::PrizeManagementWindowCreated()
{
    // Windows closed before may have left the general connection closed.
    ConnectSharedDatabaseOrTell();
    // One read fills both widgets in the same order.
    for (const PrizeRow &prize : ReadPrizes(sharedDatabase.数据库连接1)) {
        auto *entry = new QListWidgetItem(PrizeListText(prize), ui->列表框1);
        entry->setData(prizeIdRole, prize.id);
        ui->组合框1->addItem(prize.name, prize.id);
    }
    // The first addItem already makes index 0 current and emits currentIndexChanged, so the stock
    // box fills. An empty box stays at -1.
    ui->组合框1->setCurrentIndex(ui->组合框1->count() > 0 ? 0 : -1);
}

std::optional<qint64> PrizeManagementWindow::ChosenPrizeId() const
{
    if (ui->组合框1->currentIndex() < 0)
        return std::nullopt;
    return ui->组合框1->currentData().toLongLong();
}

void PrizeManagementWindow::StockPrizeSelected()
{
    const std::optional<qint64> id = ChosenPrizeId();
    const std::optional<PrizeRow> prize
        = id ? ReadPrize(sharedDatabase.数据库连接1, *id) : std::nullopt;
    // When no prize is chosen or it cannot be read, the stock box is cleared.
    ui->编辑框3->setText(prize ? QString::number(prize->Stock()) : QString());
}

void PrizeManagementWindow::StockInPrize()
{
    // No chosen prize is passed as an empty optional. An empty result means the stock did not
    // change.
    const std::optional<qint64> stock
        = StockInPrizeKind(sharedDatabase.数据库连接1, ChosenPrizeId(), ui->编辑框2->text());
    if (!stock) {
        ShowMessage(QStringLiteral("奖品入库失败！"), 0, {}, this);
        return;
    }
    // The new stock is shown before the message, and then the window is rebuilt from a fresh read.
    ui->编辑框3->setText(QString::number(*stock));
    ShowMessage(QStringLiteral("奖品入库成功！"), 0, {}, this);
    Reload();
}

void PrizeManagementWindow::AddPrize()
{
    switch (AddPrizeKind(sharedDatabase.数据库连接1, ui->编辑框_加入奖品名称->text(),
                         ui->编辑框1->text())) {
    case AddPrizeResult::EmptyName:
        ShowMessage(QStringLiteral("请在以后编辑框中输入你要添加的奖品名称！"), 0, {}, this);
        return;
    case AddPrizeResult::NameExists:
        ShowMessage(QStringLiteral("你要添加的奖品名称已存在，你可以不用添加，直接入库就可以了！"),
                    0, {}, this);
        return;
    // A failure brings no message from this window.
    case AddPrizeResult::Failed:
        return;
    case AddPrizeResult::Added:
        ShowMessage(QStringLiteral("添加奖品名称成功！请入库后方可发放奖品！"), 0, {}, this);
        Reload();
        return;
    }
}

void PrizeManagementWindow::DeletePrize()
{
    // Only an entry the user can see selected counts.
    const QList<QListWidgetItem *> selected = ui->列表框1->selectedItems();
    if (selected.isEmpty()) {
        ShowMessage(QStringLiteral("请先选择要删除的奖品名称！"), 0, {}, this);
        return;
    }
    QListWidgetItem *entry = selected.first();
    // The id comes from the list entry, not from the combo box, so deleting does not depend on the
    // stock choice.
    const qint64 id = entry->data(prizeIdRole).toLongLong();
    switch (DeletePrizeKind(sharedDatabase.数据库连接1, id)) {
    case DeletePrizeResult::HasStock:
        ShowMessage(QStringLiteral("你选择的奖品还有库存，不能删除，请先发完或者通过入库负数清空后"
                                   "方可删除！"),
                    0, {}, this);
        return;
    case DeletePrizeResult::Failed:
        ShowMessage(QStringLiteral("删除奖品失败！"), 0, {}, this);
        return;
    case DeletePrizeResult::Deleted:
        delete entry;
        // The combo item is found by the same id. If none matches, findData gives -1 and
        // removeItem does nothing.
        ui->组合框1->removeItem(ui->组合框1->findData(id));
        return;
    }
}

void PrizeManagementWindow::ClosePrizeManagementWindow()
{
    DestroyWindow(this);
}

void PrizeManagementWindow::Reload()
{
    // The owner is read before this window is destroyed, because the fresh window needs it.
    QWidget *owner = parentWidget();
    DestroyWindow(this);
    PrizeManagementWindow *fresh = LoadWindow<PrizeManagementWindow>(owner);
    fresh->setModal(false);
    fresh->show();
}
