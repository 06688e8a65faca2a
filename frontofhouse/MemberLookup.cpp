/*
 * Fills a member pane from the members whose card matches, keeping pane.members in the same order
 * as the list's rows so that a row's index picks its record. LookUpMemberByCard reads, lists and
 * selects the first row, then ShowCurrentMember copies the current record into the boxes;
 * CurrentMemberId reads the same record.
 */
#include "frontofhouse/MemberLookup.h"

#include "data/SharedDatabase.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace {

void ShowMemberRows(MemberPane &pane, const QVector<MemberCardRow> &members)
{
    pane.list->clear();
    pane.members = members;
    // Cells follow the list's column order; each item is created with pane.list as parent, which
    // appends it as the next top-level row.
    for (const MemberCardRow &member : members) {
        auto *row = new QTreeWidgetItem(pane.list);
        int cell = 0;
        for (const QString &text :
             {member.id, member.card, member.name, member.points, member.visits, member.spending})
            row->setText(cell++, text);
    }
}

const MemberCardRow *CurrentMember(const MemberPane &pane)
{
    QTreeWidgetItem *row = pane.list->currentItem();
    const int index = row ? pane.list->indexOfTopLevelItem(row) : -1;
    // An index with no matching record, including -1 when no row is current, yields nullptr, which
    // every caller reads as no member.
    return index >= 0 && index < pane.members.size() ? &pane.members[index] : nullptr;
}

} // namespace

void LookUpMemberByCard(const QString &card, MemberPane &pane)
{
    // An empty card clears the rows and the vector together and empties the boxes without a query.
    if (card.isEmpty()) {
        pane.list->clear();
        pane.members.clear();
        ShowCurrentMember(pane);
        return;
    }
    const std::optional<QVector<MemberCardRow>> members
        = ReadMembersByCard(sharedDatabase.会员数据库连接, card);
    // A failed read returns before anything is cleared, so the pane keeps its earlier rows.
    if (!members)
        return;
    ShowMemberRows(pane, *members);
    // When nothing matched, topLevelItem(0) is nullptr, no row is current and the boxes are
    // emptied.
    pane.list->setCurrentItem(pane.list->topLevelItem(0));
    ShowCurrentMember(pane);
}

void ShowCurrentMember(const MemberPane &pane)
{
    const MemberCardRow *member = CurrentMember(pane);
    pane.cardBox->setText(member ? member->card : QString());
    pane.nameBox->setText(member ? member->name : QString());
    pane.pointsBox->setText(member ? member->points : QString());
}

QString CurrentMemberId(const MemberPane &pane)
{
    const MemberCardRow *member = CurrentMember(pane);
    return member ? member->id : QString();
}

void SizeMemberList(QTreeWidget *list)
{
    for (int column = 0; column < 6; ++column)
        list->setColumnWidth(column, 50);
}
