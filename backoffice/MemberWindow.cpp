/*
 * Member window: a list backed by MemberListModel, fields for one member, and a card box whose
 * left click, Enter and focus loss are caught by an event filter. Choosing a row or matching a
 * typed card loads the member by id through ReadMemberById and ShowMember, which also records the
 * card number shown. ModifyMember checks the box against that number, so the card itself is not
 * changed here. Each database call takes its connection from OpenGeneralConnection at the time of
 * the call. Issuing reloads all members, modifying narrows the list to that card, and cancelling
 * rebuilds the window as a modal one over the same parent.
 */
#include "backoffice/MemberWindow.h"

#include "ui_MemberWindow.h"

#include "data/DateTimeText.h"
#include "data/NumberText.h"
#include "data/SharedDatabase.h"
#include "office/MembersListModel.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The date box shows this lowest date as blank: a member without a birthday.
const QDate noBirthday(1900, 1, 1);

QString DatePart(const std::optional<QDateTime> &moment)
{
    // A member with no stored moment gets an empty box, not a date.
    return moment ? DateText(moment->date()) : QString();
}

QString WholeText(qint64 value)
{
    return QString::number(value);
}

} // namespace

void ShowMemberWindow(QWidget *parent)
{
    OpenWindowOnce<MemberWindow>(WindowShowing::ShownInFront, parent);
}

MemberWindow::MemberWindow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::MemberWindow>())
{
    ui->setupUi(this);
    move(50, 50);
    RemoveDefaultButtons(this);
    // With the minimum at noBirthday and a special text of one space, the date box shows a blank
    // at that date and accepts nothing earlier.
    ui->日期框_生日->setMinimumDate(noBirthday);
    ui->日期框_生日->setSpecialValueText(QStringLiteral(" "));
    // The filter on the card box is what sends clicks, Enter and focus loss to eventFilter.
    ui->编辑框_卡号->installEventFilter(this);
    // Every read and write of the window goes through OpenGeneralConnection: the card change
    // closes the general connection while this window stays open.
    memberList = new MemberListModel(OpenGeneralConnection, this);
    ui->超级列表框1->setModel(memberList);
    connect(ui->会员查询_按钮, &QPushButton::clicked, this, &MemberWindow::SearchMemberByCard);
    connect(ui->按钮1, &QPushButton::clicked, this, &MemberWindow::IssueMemberCard);
    connect(ui->按钮2, &QPushButton::clicked, this, &MemberWindow::ModifyMember);
    connect(ui->按钮3, &QPushButton::clicked, this, &MemberWindow::CancelMemberCard);
    connect(ui->按钮4, &QPushButton::clicked, this, &MemberWindow::CloseMemberWindow);
    // The selection model exists only after setModel, so this connection must follow it.
    connect(ui->超级列表框1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MemberWindow::MemberListRowSelected);
    MemberWindowCreated();
}

MemberWindow::~MemberWindow() = default;

bool MemberWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ui->编辑框_卡号)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // The box finishes its own click first (which may deselect), then all is selected.
            static_cast<QObject *>(ui->编辑框_卡号)->event(event);
            CardBoxSelectAll();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The return value is ignored: Enter is swallowed whether or not a member was found.
            CardBoxCharTyped(13);
            // The Enter a card reader sends ends here and never reaches a button.
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        // Switching to another window or a menu is no leaving of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // The isVisible check keeps a focus loss during hiding or closing from running a card
        // lookup.
        if (isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            CardBoxLeft();
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void MemberWindow::MemberWindowCreated()
{
    ConnectSharedDatabaseOrTell();
    ui->组合框_性别->setCurrentIndex(0);
    const qint64 count = CountMembers(OpenGeneralConnection());
    ui->编辑框_注册时间->setText(DateText(CurrentDateTime().date()));
    // A negative count is shown as 0.
    ui->标签14->setText(QStringLiteral("会员总数：") + QString::number(qMax<qint64>(count, 0)));
    FillMemberList();
}

void MemberWindow::FillMemberList()
{
    memberList->ShowAllMembers();
}

void MemberWindow::FillMemberList(const QVector<MemberRow> &members)
{
    memberList->ShowMembers(members);
}

void MemberWindow::MemberListRowSelected()
{
    const QModelIndex row = ui->超级列表框1->currentIndex();
    // The list rows carry the member id in idRole, so the member is read again rather than taken
    // from the row text.
    if (row.isValid())
        ShowMemberById(row.data(MemberListModel::idRole).toLongLong());
}

void MemberWindow::ShowMemberById(qint64 id)
{
    // A member deleted meanwhile leaves the fields as they are.
    if (const std::optional<MemberRow> member = ReadMemberById(OpenGeneralConnection(), id))
        ShowMember(*member);
}

void MemberWindow::ShowMember(const MemberRow &member)
{
    ui->编辑框_卡号->setText(member.cardNumber);
    shownCardNumber = member.cardNumber;
    ui->编辑框_姓名->setText(member.name);
    ui->编辑框_地址->setText(member.address);
    ui->编辑框_工作单位->setText(member.workplace);
    ui->编辑框_电话->setText(member.phone);
    ui->编辑框_手机->setText(member.mobile);
    ui->编辑框_身份证号->setText(member.idNumber);
    // Any stored text is shown and written back as it is, not only the two items.
    ui->组合框_性别->setCurrentText(member.gender);
    // A member without a birthday gets noBirthday, which the box shows as blank.
    ui->日期框_生日->setDate(member.birthday ? member.birthday->date() : noBirthday);
    ui->编辑框_消费次数->setText(WholeText(member.visits));
    // Spending and points go through NumberToText, while visits use the whole-number text.
    ui->编辑框_消费金额->setText(NumberToText(member.spending));
    ui->编辑框_消费积分->setText(NumberToText(member.points));
    ui->编辑框_已兑积分->setText(NumberToText(member.redeemed));
    ui->编辑框_注册时间->setText(DatePart(member.registered));
}

MemberDetails MemberWindow::DetailsOfFields() const
{
    MemberDetails details;
    details.name = ui->编辑框_姓名->text();
    details.gender = ui->组合框_性别->currentText();
    details.address = ui->编辑框_地址->text();
    details.workplace = ui->编辑框_工作单位->text();
    details.phone = ui->编辑框_电话->text();
    details.mobile = ui->编辑框_手机->text();
    const QDate birthday = ui->日期框_生日->date();
    // A blank date box, meaning noBirthday, goes out as a null QDate.
    details.birthday = birthday == noBirthday ? QDate() : birthday;
    details.idNumber = ui->编辑框_身份证号->text();
    return details;
}

void MemberWindow::SearchMemberByCard()
{
    const QVector<MemberRow> found
        = FindMembersByCard(OpenGeneralConnection(), ui->编辑框1->text());
    // A match replaces the list. No match empties the search box and puts the focus back for the
    // next scan.
    if (!found.isEmpty()) {
        FillMemberList(found);
        return;
    }
    ShowMessage(QStringLiteral("没有找到该会员信息，请重新扫描会员卡！"), 0, {}, this);
    ui->编辑框1->clear();
    ui->编辑框1->setFocus();
}

void MemberWindow::CardBoxSelectAll()
{
    ui->编辑框_卡号->selectAll();
}

void MemberWindow::CardBoxLeft()
{
    const QVector<MemberRow> found
        = FindMembersByCard(OpenGeneralConnection(), ui->编辑框_卡号->text());
    // Only a single match loads a member. Zero or several leave the fields as typed.
    if (found.size() == 1)
        ShowMemberById(found.first().id);
}

// Acts only on code 13 and returns true only when exactly one member was loaded.
bool MemberWindow::CardBoxCharTyped(int code)
{
    if (code != 13)
        return false;
    const QVector<MemberRow> found
        = FindMembersByCard(OpenGeneralConnection(), ui->编辑框_卡号->text());
    if (found.size() == 1) {
        ShowMemberById(found.first().id);
        return true;
    }
    if (found.isEmpty()) {
        // A new card: the personal fields empty, the counters at 0; the card box, gender and
        // birthday stay.
        ui->编辑框_手机->clear();
        ui->编辑框_电话->clear();
        ui->编辑框_地址->clear();
        ui->编辑框_姓名->clear();
        ui->编辑框_注册时间->setText(DateText(CurrentDateTime().date()));
        ui->编辑框_已兑积分->setText(QStringLiteral("0"));
        ui->编辑框_消费积分->setText(QStringLiteral("0"));
        ui->编辑框_消费金额->setText(QStringLiteral("0"));
        ui->编辑框_消费次数->setText(QStringLiteral("0"));
        ui->编辑框_身份证号->clear();
        ui->编辑框_工作单位->clear();
    }
    // Also reached when several cards match. Then no field is changed.
    return false;
}

void MemberWindow::IssueMemberCard()
{
    DatabaseConnection &connection = OpenGeneralConnection();
    switch (
        AddMemberCard(connection, ui->编辑框_卡号->text(), DetailsOfFields(), CurrentDateTime())) {
    case IssueCardResult::EmptyCard:
        ShowMessage(QStringLiteral("请扫描或输入卡号后开卡！"), 0, {}, this);
        return;
    case IssueCardResult::CardInUse:
        ShowMessage(QStringLiteral("该卡已开卡，请重新输入卡号！"), 0, {}, this);
        return;
    case IssueCardResult::Failed:
        ShowMessage(QStringLiteral("添加会员失败！"), 0, {}, this);
        return;
    case IssueCardResult::Issued:
        ShowMessage(QStringLiteral("添加会员成功！"), 0, {}, this);
        FillMemberList();
        return;
    }
}

void MemberWindow::ModifyMember()
{
    DatabaseConnection &connection = OpenGeneralConnection();
    const QString card = ui->编辑框_卡号->text();
    // shownCardNumber is the card last loaded by ShowMember. On CardChanged the box is put back to
    // it.
    switch (WriteMemberDetails(connection, card, shownCardNumber, DetailsOfFields())) {
    case ModifyMemberResult::EmptyCard:
        ShowMessage(QStringLiteral("请先选择或者扫描要修改的会员卡信息！"), 0, {}, this);
        return;
    case ModifyMemberResult::CardChanged:
        ShowMessage(QStringLiteral("请不要卡号，如果非要修改卡号，请用换卡操作！"), 0, {}, this);
        ui->编辑框_卡号->setText(shownCardNumber);
        return;
    case ModifyMemberResult::Failed:
        ShowMessage(QStringLiteral("修改会员信息失败！"), 0, {}, this);
        return;
    case ModifyMemberResult::Modified:
        ShowMessage(QStringLiteral("修改会员信息成功！"), 0, {}, this);
        // The list then holds only the members matching the modified card.
        FillMemberList(FindMembersByCard(connection, card));
        return;
    }
}

void MemberWindow::CancelMemberCard()
{
    const QString card = ui->编辑框_卡号->text();
    if (card.isEmpty()) {
        ShowMessage(QStringLiteral("请先选择或者扫描要删除的会员卡信息！"), 0, {}, this);
        return;
    }
    const int answer
        = ShowMessage(QStringLiteral("你确实要注销该会员吗？注销后将无法恢复其信息！"
                                     "\r\n\r\n请谨慎操作！！"),
                      MessageStyle::Warning | MessageStyle::YesNo, QStringLiteral("注意："), this);
    // Any answer other than Yes leaves everything as it is.
    if (answer != MessageAnswer::Yes)
        return;
    // Whether a row was deleted is not told; the reloaded list shows it.
    DeleteMemberByCard(OpenGeneralConnection(), card);

    // The parent is read before the window is destroyed, so the new window opens over the same
    // owner, this time modal.
    QWidget *owner = parentWidget();
    DestroyWindow(this);
    OpenWindowOnce<MemberWindow>(WindowShowing::Modal, owner);
}

void MemberWindow::CloseMemberWindow()
{
    // Leaving closes the shared general connection before the window is destroyed.
    sharedDatabase.数据库连接1.Close();
    DestroyWindow(this);
}
