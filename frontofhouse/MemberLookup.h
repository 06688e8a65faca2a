#pragma once

#include <QString>

class QLineEdit;
class QTreeWidget;

// A sales window's member pane: the list of members found by card and the boxes that show
// the current one.
struct MemberPane
{
    QTreeWidget *list = nullptr; // columns id, 卡号, 姓名, 消费积分, 消费次数, 消费金额
    QLineEdit *cardBox = nullptr;
    QLineEdit *nameBox = nullptr;
    QLineEdit *pointsBox = nullptr;
};

// Gives the list's six columns their width of 50.
void SizeMemberList(QTreeWidget *list);

// Lists the members whose 卡号 equals the card exactly (letter case counts; wildcards match
// only themselves), and shows the first. An empty card is nobody's: the list empties.
void LookUpMemberByCard(const QString &card, const MemberPane &pane);

// Replaces the list's rows with the rows open in sharedDatabase.会员记录集, then closes them.
void FillMemberList(const MemberPane &pane);

// Shows the list's current row in the boxes, or empties them when there is none.
void ShowCurrentMember(const MemberPane &pane);
