#pragma once

#include "sales/SalesQueries.h"

#include <QString>
#include <QVector>

class QLineEdit;
class QTreeWidget;

// A sales window's member pane: the list of members found by card, the boxes that show the
// current one, and the members the list shows, in its order.
struct MemberPane
{
    QTreeWidget *list = nullptr; // columns id, 卡号, 姓名, 消费积分, 消费次数, 消费金额
    QLineEdit *cardBox = nullptr;
    QLineEdit *nameBox = nullptr;
    QLineEdit *pointsBox = nullptr;
    QVector<MemberCardRow> members;
};

// Gives the list's six columns their width of 50.
void SizeMemberList(QTreeWidget *list);

// Lists the members whose 卡号 equals the card exactly (letter case counts; wildcards match
// only themselves), and shows the first. An empty card is nobody's: the list empties. When
// the members cannot be read, the pane stays as it was.
void LookUpMemberByCard(const QString &card, MemberPane &pane);

// Shows the list's current member in the boxes, or empties them when there is none.
void ShowCurrentMember(const MemberPane &pane);

// id of the list's current member; empty when none is current.
QString CurrentMemberId(const MemberPane &pane);
