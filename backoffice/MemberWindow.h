#pragma once

#include "office/Members.h"

#include <QDialog>
#include <memory>

class MemberListModel;

namespace Ui {
class MemberWindow;
}

// "会员窗口": lists the members, shows one, issues a card, modifies a member's details and
// cancels a member. Opens not modal; after a cancellation it comes back modal.
class MemberWindow : public QDialog
{
    Q_OBJECT

public:
    explicit MemberWindow(QWidget *parent);
    ~MemberWindow() override;

    void MemberWindowCreated();
    // Lists every member (read as the list is scrolled), or the members given.
    void FillMemberList();
    void FillMemberList(const QVector<MemberRow> &members);
    void MemberListRowSelected();
    void ShowMemberById(qint64 id);
    void SearchMemberByCard();
    void CardBoxSelectAll();
    void CardBoxLeft();
    // Enter (13) looks the card up; true when the key is consumed.
    bool CardBoxCharTyped(int code);
    void IssueMemberCard();
    void ModifyMember();
    void CancelMemberCard();
    void CloseMemberWindow();
    // The card number of the member last shown.
    QString ShownCardNumber() const { return shownCardNumber; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowMember(const MemberRow &member);
    MemberDetails DetailsOfFields() const;

    std::unique_ptr<Ui::MemberWindow> ui;
    MemberListModel *memberList = nullptr;
    // The card number of the member last shown: a modification is refused unless the card box
    // still holds it.
    QString shownCardNumber;
};

// Shows the window, not modal; an open one is brought to the front.
void ShowMemberWindow(QWidget *parent);
