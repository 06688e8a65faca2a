/*
 * Serves the member table to a view a page at a time. rows holds the members read so far.
 * ShowAllMembers clears it and turns paging on, and then each fetchMore reads up to pageSize
 * members after the last id held and appends them. ShowMembers instead installs a fixed list and
 * turns paging off. data renders each column as text and returns the member id under idRole.
 */
#include "office/MembersListModel.h"

#include "data/DateTimeText.h"
#include "data/NumberText.h"

#include <iterator>
#include <limits>
#include <utility>

namespace {

// The order of these titles must match the cases in data; columnTotal is derived from the array,
// so adding a title also needs a new case there.
const char16_t *const columnTitles[]
    = {u"序号", u"卡号",     u"姓名",     u"性别",     u"地址", u"单位",     u"电话",    u"手机",
       u"生日", u"身份证号", u"消费次数", u"消费金额", u"积分", u"已兑积分", u"注册时间"};
constexpr int columnTotal = int(std::size(columnTitles));

// Keeps only the date part; a missing moment shows as an empty cell.
QString DatePart(const std::optional<QDateTime> &moment)
{
    return moment ? DateText(moment->date()) : QString();
}

} // namespace

MemberListModel::MemberListModel(ConnectionSource connection, QObject *parent)
    : QAbstractTableModel(parent), connection(std::move(connection))
{ }

void MemberListModel::ShowAllMembers()
{
    beginResetModel();
    rows.clear();
    // squeeze releases the capacity left from a long previous list, so a reset does not keep its
    // memory.
    rows.squeeze();
    // Must be set before fetchMore, which does nothing unless canFetchMore is true.
    morePages = true;
    endResetModel();
    fetchMore({}); // the first page at once, as the list opens
}

void MemberListModel::ShowMembers(const QVector<MemberRow> &members)
{
    beginResetModel();
    rows = members;
    morePages = false;
    endResetModel();
}

int MemberListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

int MemberListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnTotal;
}

QVariant MemberListModel::data(const QModelIndex &index, int role) const
{
    // Any out-of-range index gives an empty QVariant for every role.
    if (!index.isValid() || index.row() >= rows.size() || index.column() >= columnTotal)
        return {};
    const MemberRow &member = rows.at(index.row());
    // idRole is checked before the role filter, so it returns the id from any column.
    if (role == idRole)
        return member.id;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0:
        // This is the position in the list, not the id, so the numbers start again at 1 after each
        // ShowMembers.
        return QString::number(index.row() + 1);
    case 1:
        return member.cardNumber;
    case 2:
        return member.name;
    case 3:
        return member.gender;
    case 4:
        return member.address;
    case 5:
        return member.workplace;
    case 6:
        return member.phone;
    case 7:
        return member.mobile;
    case 8:
        return DatePart(member.birthday);
    case 9:
        return member.idNumber;
    case 10:
        return QString::number(member.visits);
    case 11:
        return NumberToText(member.spending);
    case 12:
        return NumberToText(member.points);
    case 13:
        return NumberToText(member.redeemed);
    default:
        return DatePart(member.registered);
    }
}

QVariant MemberListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= columnTotal)
        return {};
    return QString::fromUtf16(columnTitles[section]);
}

bool MemberListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && morePages;
}

void MemberListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    bool read = false;
    // Starting from the lowest qint64 makes the first page begin at the start of the table.
    const qint64 lastId = rows.isEmpty() ? std::numeric_limits<qint64>::min() : rows.last().id;
    const QVector<MemberRow> page = ReadMembersAfter(connection(), lastId, pageSize, read);
    if (!read)
        return; // asked for again at the next scroll
    // A short page ends paging. When the total is an exact multiple, one more read returns nothing
    // and ends it: with 400 members the pages hold 200, 200 and then 0.
    morePages = page.size() == pageSize;
    if (page.isEmpty())
        return;
    // The new rows are announced as the range from the old size to the old size plus the page size
    // minus one, which is required before they are appended.
    beginInsertRows({}, int(rows.size()), int(rows.size() + page.size() - 1));
    rows += page;
    endInsertRows();
}
