#include "frontofhouse/MemberLookup.h"

#include "data/SharedDatabase.h"
#include "sales/SalesQueries.h"

#include <QLineEdit>
#include <QTreeWidget>

void LookUpMemberByCard(const QString &card, const MemberPane &pane)
{
    if (card.isEmpty()) {
        pane.list->clear();
        ShowCurrentMember(pane);
        return;
    }
    Recordset &members = sharedDatabase.会员记录集;
    if (OpenMembersByCard(members, card)) {
        FillMemberList(pane);
        pane.list->setCurrentItem(pane.list->topLevelItem(0));
        ShowCurrentMember(pane);
    }
    members.Close();
}

void FillMemberList(const MemberPane &pane)
{
    Recordset &members = sharedDatabase.会员记录集;
    pane.list->clear();
    members.First();
    while (!members.EndOfData()) {
        auto *row = new QTreeWidgetItem(pane.list);
        int cell = 0;
        for (const char *column : {"id", "卡号", "姓名", "消费积分", "消费次数", "消费金额"})
            row->setText(cell++, members.ReadText(QString::fromUtf8(column)));
        members.Next();
    }
    members.Close();
}

void ShowCurrentMember(const MemberPane &pane)
{
    const QTreeWidgetItem *row = pane.list->currentItem();
    pane.cardBox->setText(row ? row->text(1) : QString());
    pane.nameBox->setText(row ? row->text(2) : QString());
    pane.pointsBox->setText(row ? row->text(3) : QString());
}

void SizeMemberList(QTreeWidget *list)
{
    for (int column = 0; column < 6; ++column)
        list->setColumnWidth(column, 50);
}
