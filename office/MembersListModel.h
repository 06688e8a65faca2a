#pragma once

#include "office/Members.h"

#include <QAbstractTableModel>
#include <QVector>
#include <functional>

class DatabaseConnection;

// The rows of the member list: the 15 columns "序号", "卡号", "姓名", "性别", "地址", "单位",
// "电话", "手机", "生日", "身份证号", "消费次数", "消费金额", "积分", "已兑积分", "注册时间".
// Column 0 is the row's 1-based position; every row carries its member's id under idRole.
//
// All members are read a page at a time, as the view asks for more rows (canFetchMore /
// fetchMore), so that a list of tens of thousands opens at once and holds only the rows that
// were shown. A page that cannot be read is asked for again at the next scroll. The unit to read
// on is asked for at every page, so that one another window closed meanwhile is opened again.
class MemberListModel : public QAbstractTableModel
{
public:
    static constexpr int idRole = Qt::UserRole;
    static constexpr int pageSize = 200;

    using ConnectionSource = std::function<DatabaseConnection &()>;

    explicit MemberListModel(ConnectionSource connection, QObject *parent = nullptr);

    // Every member in key order: the first page at once, the others as the view asks.
    void ShowAllMembers();
    // Exactly these rows.
    void ShowMembers(const QVector<MemberRow> &members);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    ConnectionSource connection;
    QVector<MemberRow> rows;
    bool morePages = false;
};
