/*
 * Goods window: a tree list is filled from ReadAllGoods or SearchGoodsByPinyin, and the selected
 * row is copied into the edit boxes. The boxes go as one GoodsRecord to the add, modify and delete
 * calls on the shared general connection. The list's hidden column 0 holds the key that modify and
 * delete use. After each successful change the window is destroyed and opened again, so the list
 * is read anew rather than edited in place. The name box drives the pinyin box, and the three
 * radio buttons write a unit into the unit box.
 */
#include "backoffice/GoodsWindow.h"

#include "ui_GoodsWindow.h"

#include "data/SharedDatabase.h"
#include "office/Goods.h"
#include "platform/MessageBox.h"
#include "platform/Pinyin.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"

#include <QMenu>
#include <QSignalBlocker>
#include <iterator>

namespace {

// Column widths of the list; the key column is there but hidden.
constexpr int columnWidths[] = {0, 150, 50, 50, 80, 50, 80, 100};

} // namespace

GoodsWindow *ShowGoodsWindow()
{
    return OpenWindowOnce<GoodsWindow>(WindowShowing::ShownInFront);
}

GoodsWindow::GoodsWindow(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::GoodsWindow>())
{
    ui->setupUi(this);
    move(50, 50);
    RemoveDefaultButtons(this);
    QTreeWidget *list = ui->超级列表框1;
    // std::size keeps the loop to the eight widths, one for each column of a row built in
    // FillGoodsList.
    for (int column = 0; column < int(std::size(columnWidths)); ++column)
        list->setColumnWidth(column, columnWidths[column]);
    list->setColumnHidden(0, true);

    // The menu is a child of the window, so it goes with it. It appears only through popup on a
    // right click in the list.
    点我删除 = new QMenu(QStringLiteral("点我删除"), this);
    点我删除->setObjectName(QStringLiteral("点我删除"));
    QAction *deleteItem = 点我删除->addAction(QStringLiteral("删除"));
    connect(deleteItem, &QAction::triggered, this, &GoodsWindow::DeleteGoodsFromMenu);

    connect(ui->查询_按钮, &QPushButton::clicked, this, &GoodsWindow::SearchGoods);
    connect(ui->商品名称, &QLineEdit::textChanged, this, &GoodsWindow::GoodsNameChanged);
    connect(ui->单选框1, &QRadioButton::clicked, this, &GoodsWindow::UnitBottle);
    connect(ui->单选框3, &QRadioButton::clicked, this, &GoodsWindow::UnitCan);
    connect(ui->单选框2, &QRadioButton::clicked, this, &GoodsWindow::UnitPack);
    connect(ui->按钮1, &QPushButton::clicked, this, &GoodsWindow::AddGoods);
    connect(ui->按钮2, &QPushButton::clicked, this, &GoodsWindow::ModifyGoods);
    connect(ui->删除按钮, &QPushButton::clicked, this, &GoodsWindow::DeleteGoods);
    connect(list, &QTreeWidget::currentItemChanged, this, &GoodsWindow::GoodsRowSelected);
    connect(list, &QWidget::customContextMenuRequested, this, &GoodsWindow::GoodsListRightClicked);
    GoodsWindowCreated();
}

GoodsWindow::~GoodsWindow() = default;

void GoodsWindow::GoodsWindowCreated()
{
    ConnectSharedDatabaseOrTell();
    // When the read gives nothing, the list is left empty.
    if (const auto goods = ReadAllGoods(sharedDatabase.数据库连接1))
        FillGoodsList(*goods);
}

void GoodsWindow::FillGoodsList(const QVector<GoodsRecord> &goods)
{
    QTreeWidget *list = ui->超级列表框1;
    // The blocker keeps currentItemChanged from firing while the list is cleared and refilled.
    // Otherwise GoodsRowSelected could copy a vanishing row into the boxes.
    const QSignalBlocker blocker(list);
    list->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(goods.size());
    for (const GoodsRecord &row : goods) {
        // Column order here fixes the meaning of text(0) to text(7) in GoodsRowSelected,
        // CurrentKey and ModifyGoods: key, name, price, quantity, initials, unit, supplier,
        // supplier phone.
        rows.append(new QTreeWidgetItem({row.id, row.name, row.price, row.quantity, row.pinyin,
                                         row.unit, row.supplierName, row.supplierPhone}));
    }
    list->addTopLevelItems(rows);
    // No current row until the user picks one: the list must not make its first row current
    // when it gets the focus.
    list->setCurrentIndex(QModelIndex());
}

void GoodsWindow::GoodsRowSelected()
{
    const QTreeWidgetItem *row = ui->超级列表框1->currentItem();
    if (!row)
        return;
    // The name first: its change recomputes the initials, which the stored ones then replace.
    ui->商品名称->setText(row->text(1));
    ui->价格->setText(row->text(2));
    ui->入库数量编辑框->setText(row->text(3));
    ui->拼音框->setText(row->text(4));
    ui->单位->setText(row->text(5));
    ui->提供商编辑框->setText(row->text(6));
    ui->提供商电话->setText(row->text(7));
}

void GoodsWindow::GoodsNameChanged()
{
    // This runs on every change of the name, including setText from code, so typing a name refills
    // the initials each time.
    ui->拼音框->setText(PinyinInitials(ui->商品名称->text()));
}

void GoodsWindow::SetUnitIfChecked(bool checked, const QString &unit)
{
    // An unchecked button leaves the unit box as typed.
    if (checked)
        ui->单位->setText(unit);
}

void GoodsWindow::UnitBottle()
{
    SetUnitIfChecked(ui->单选框1->isChecked(), QStringLiteral("瓶"));
}

void GoodsWindow::UnitCan()
{
    SetUnitIfChecked(ui->单选框3->isChecked(), QStringLiteral("罐"));
}

void GoodsWindow::UnitPack()
{
    SetUnitIfChecked(ui->单选框2->isChecked(), QStringLiteral("包"));
}

QString GoodsWindow::CurrentKey() const
{
    const QTreeWidgetItem *row = ui->超级列表框1->currentItem();
    // With no current row the key is empty. That is what AddGoods sends for a new row and what
    // DeleteGoods gets when nothing is selected.
    return row ? row->text(0) : QString();
}

GoodsRecord GoodsWindow::Boxes() const
{
    // Brace order must follow the member order of GoodsRecord, the same order FillGoodsList reads
    // the row in.
    return {CurrentKey(),
            ui->商品名称->text(),
            ui->价格->text(),
            ui->入库数量编辑框->text(),
            ui->拼音框->text(),
            ui->单位->text(),
            ui->提供商编辑框->text(),
            ui->提供商电话->text()};
}

void GoodsWindow::AddGoods()
{
    // The empty box that stops the add, by the name its label gives it.
    QLineEdit *missing = nullptr;
    QString missingName;
    // The three missing-field cases only record the box and break to the shared message below.
    // Failure and success return inside the switch.
    switch (AddGoodsRow(sharedDatabase.数据库连接1, Boxes())) {
    case GoodsAddResult::MissingName:
        missing = ui->商品名称;
        missingName = QStringLiteral("商品名称");
        break;
    case GoodsAddResult::MissingPrice:
        missing = ui->价格;
        missingName = QStringLiteral("价格");
        break;
    case GoodsAddResult::MissingUnit:
        missing = ui->单位;
        missingName = QStringLiteral("单位");
        break;
    case GoodsAddResult::Failed:
        ShowMessage(QStringLiteral("数据添加失败"), MessageStyle::Information,
                    QStringLiteral("失败"), this);
        return;
    case GoodsAddResult::Added:
        ShowMessage(QStringLiteral("添加成功"), MessageStyle::Information,
                    QStringLiteral("添加成功"), this);
        Reload();
        return;
    }
    // For example, MissingPrice shows the 价格 message and puts the cursor in the price box. missing
    // is set on every path that reaches here.
    ShowMessage(QStringLiteral("请确认您添加正确：") + missingName + QStringLiteral("不能为空"), 0,
                {}, this);
    missing->setFocus();
}

void GoodsWindow::ModifyGoods()
{
    // The stock as the list shows it: an unchanged 数量 box leaves the stored stock alone.
    const QTreeWidgetItem *row = ui->超级列表框1->currentItem();
    // The quantity compared is the one the list shows, not the stored one. With no current row it
    // is empty.
    const QString shownQuantity = row ? row->text(3) : QString();
    if (!ModifyGoodsRow(sharedDatabase.数据库连接1, Boxes(), shownQuantity)) {
        ShowMessage(QStringLiteral("更改数据失败"), 0, {}, this);
        return;
    }
    ShowMessage(QStringLiteral("更改数据成功！"), 0, {}, this);
    Reload();
}

void GoodsWindow::DeleteGoods()
{
    if (!DeleteGoodsRow(sharedDatabase.数据库连接1, CurrentKey())) {
        ShowMessage(QStringLiteral("删除数据失败！@"), MessageStyle::Information, {}, this);
        return;
    }
    ShowMessage(QStringLiteral("删除数据成功"), MessageStyle::Information, {}, this);
    Reload();
}

void GoodsWindow::DeleteGoodsFromMenu()
{
    // The menu action reuses DeleteGoods, so it deletes the list's current row.
    DeleteGoods();
}

void GoodsWindow::GoodsListRightClicked(const QPoint &position)
{
    // The position comes in viewport coordinates, so it is mapped from the viewport, not from the
    // list.
    点我删除->popup(ui->超级列表框1->viewport()->mapToGlobal(position));
}

void GoodsWindow::SearchGoods()
{
    const QString text = ui->查询_编辑框->text();
    if (text.isEmpty()) {
        ShowMessage(QStringLiteral("请输入要查询的内容"), MessageStyle::Information, {}, this);
        return;
    }
    // An empty box stops before any query. A successful search replaces the list, and the key and
    // selection go with it.
    if (const auto goods = SearchGoodsByPinyin(sharedDatabase.数据库连接1, text))
        FillGoodsList(*goods);
}

void GoodsWindow::Reload()
{
    // This window is handed to DestroyWindow first, and each caller makes Reload its last step.
    // Search text and selection are not carried into the new window.
    DestroyWindow(this);
    ShowGoodsWindow();
}
