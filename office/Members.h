#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

class DatabaseConnection;

// Member cards: the rows of 会员, looked up by 卡号 or id, issued, modified and cancelled.
// A look-up by card matches the stored 卡号 exactly, letter case included, as the front of
// house's look-up does; a new card number counts as in use when a stored one differs from it
// only in the case of its ASCII letters.

struct MemberRow
{
    qint64 id = 0;
    QString cardNumber; // 卡号
    QString name; // 姓名
    QString gender; // 性别
    QString address; // 地址
    QString workplace; // 工作单位
    QString phone; // 电话
    QString mobile; // 手机
    std::optional<QDateTime> birthday; // 生日
    QString idNumber; // 身份证号
    qint64 visits = 0; // 消费次数
    double spending = 0; // 消费金额
    double points = 0; // 消费积分
    double redeemed = 0; // 已兑积分
    std::optional<QDateTime> registered; // 注册时间
};

// The personal details that issuing and modifying write; an invalid birthday is stored as none.
struct MemberDetails
{
    QString name;
    QString gender;
    QString address;
    QString workplace;
    QString phone;
    QString mobile;
    QDate birthday;
    QString idNumber;
};

// The SQL condition on 会员.卡号 for one bound card number, letter case included.
QString CardNumberCondition();

// Every member in key order; empty when the table cannot be read.
QVector<MemberRow> ReadAllMembers(DatabaseConnection &connection);

// Up to `count` members whose id is above afterId, in key order: one page of the member list.
// ok tells whether the table could be read.
QVector<MemberRow> ReadMembersAfter(DatabaseConnection &connection, qint64 afterId, int count,
                                    bool &ok);

// The number of members; -1 when the table cannot be read.
qint64 CountMembers(DatabaseConnection &connection);

// The members that have the card number, in key order.
QVector<MemberRow> FindMembersByCard(DatabaseConnection &connection, const QString &card);
// The same; ok tells whether 会员 could be read.
QVector<MemberRow> FindMembersByCard(DatabaseConnection &connection, const QString &card, bool &ok);

std::optional<MemberRow> ReadMemberById(DatabaseConnection &connection, qint64 id);

enum class IssueCardResult { Issued, EmptyCard, CardInUse, Failed };

// Adds a member with the details and the card; the counters start at the table's 0.
IssueCardResult AddMemberCard(DatabaseConnection &connection, const QString &card,
                              const MemberDetails &details, const QDateTime &now);

enum class ModifyMemberResult { Modified, EmptyCard, CardChanged, Failed };

// Writes the personal details of the first member with the card. The card box must still hold
// the number of the member shown (compared exactly): a card number changes only by a card
// change. Fails when no member has the card.
ModifyMemberResult WriteMemberDetails(DatabaseConnection &connection, const QString &card,
                                      const QString &shownCard, const MemberDetails &details);

// Deletes the first member with the card; false when none was deleted.
bool DeleteMemberByCard(DatabaseConnection &connection, const QString &card);

enum class CardChangeResult { Changed, OldEmpty, NewEmpty, NewInUse, Failed };

// Moves the first member with the old card to the new one; only 卡号 changes, and redemption
// records keep the number they were written with. Fails when no member has the old card.
CardChangeResult ChangeCardNumber(DatabaseConnection &connection, const QString &oldCard,
                                  const QString &newCard);
