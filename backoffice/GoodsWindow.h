#pragma once

#include <QDialog>
#include <QVector>
#include <memory>

namespace Ui {
class GoodsWindow;
}
class QMenu;
struct GoodsRecord;

// "商品窗口": lists the goods, adds, changes and deletes them, and searches them by their
// pinyin initials. After each change it is made anew.
class GoodsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit GoodsWindow(QWidget *parent = nullptr);
    ~GoodsWindow() override;

    // The hidden menu "点我删除" that the list's right click pops up.
    QMenu *DeleteMenu() const { return 点我删除; }

    void GoodsWindowCreated();
    void FillGoodsList(const QVector<GoodsRecord> &goods);
    void GoodsRowSelected();
    void GoodsNameChanged();
    void UnitBottle();
    void UnitCan();
    void UnitPack();
    void AddGoods();
    void ModifyGoods();
    void DeleteGoods();
    void DeleteGoodsFromMenu();
    void GoodsListRightClicked(const QPoint &position);
    void SearchGoods();

private:
    // The boxes as one goods row, keyed by the list's current row (none: empty key).
    GoodsRecord Boxes() const;
    QString CurrentKey() const;
    void SetUnitIfChecked(bool checked, const QString &unit);
    // Destroys this window and loads a fresh one.
    void Reload();

    const std::unique_ptr<Ui::GoodsWindow> ui;
    QMenu *点我删除 = nullptr;
};

// Loads the window, not modal and without a parent; an open one is brought to the front.
GoodsWindow *ShowGoodsWindow();
