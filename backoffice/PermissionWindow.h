#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class PermissionWindow;
}
struct AccountInput;
struct AccountRow;
class QListWidget;

// "权限管理": lists the accounts, adds, modifies and deletes them and edits their fourteen
// rights. After each change it is made anew from the fresh list.
class PermissionWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PermissionWindow(QWidget *owner);
    ~PermissionWindow() override;

    void PermissionWindowCreated();
    void FillUserList(const QVector<AccountRow> &accounts);
    void UserRowSelected();
    void CheckAllPermissions();
    void InvertPermissions();
    void AddUser();
    void ModifyUser();
    void DeleteUser();

    // Icon index of a row: 0 for "超级管理员", 1 for any other type.
    static int AccountIcon(const QString &type);

    // Shows every item of a check list whole: rows as low as the list needs to hold them all
    // when the text still fits, else the list cut to a whole number of rows, scrolling by rows.
    static void ShowRowsWhole(QListWidget *list);

private:
    AccountInput TypedAccount() const;
    // The 编号 of the current, selected row, or the empty text.
    QString CurrentId() const;
    void Reload();

    std::unique_ptr<Ui::PermissionWindow> ui;
    // The 操作权限 text of every listed account, in list order.
    QStringList accountPermissionTexts;
};

// Shows the window, not modal; an open one is brought to the front.
void ShowPermissionWindow(QWidget *owner);
