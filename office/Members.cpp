/*
 * Keeps the 会员 member table: paged and keyed reads into MemberRow, plus issuing, modifying,
 * cancelling and renumbering cards. Every read goes through ReadMembers, which builds a SELECT *
 * from a caller's WHERE condition, an id ordering and an optional limit. Writes find their member
 * with FirstMemberWithCard, which returns the lowest id holding a card. Issuing and renumbering
 * run their free-card check and the write inside one DatabaseConnection::Transaction, which is
 * committed only after the write succeeds. Modifying and deleting match the card exactly, act on a
 * single id and require exactly one changed row.
 */
#include "office/Members.h"

#include "data/Database.h"
#include "office/OfficeLog.h"

namespace {

// Issuing and modifying both bind the birthday through this, so the two store it the same way.
QVariant BirthdayParameter(const QDate &birthday)
{
    // The date binds as midnight of that day; a date that is no date binds as NULL (an invalid
    // QVariant would fail the statement).
    return QVariant(birthday);
}

// Fills one MemberRow from the current row; the two dates come back as optionals, so a missing
// value stays distinguishable from a real date.
MemberRow ReadMemberRow(const Recordset &members)
{
    MemberRow row;
    row.id = members.ReadWhole(QStringLiteral("id"));
    row.cardNumber = members.ReadText(QStringLiteral("卡号"));
    row.name = members.ReadText(QStringLiteral("姓名"));
    row.gender = members.ReadText(QStringLiteral("性别"));
    row.address = members.ReadText(QStringLiteral("地址"));
    row.workplace = members.ReadText(QStringLiteral("工作单位"));
    row.phone = members.ReadText(QStringLiteral("电话"));
    row.mobile = members.ReadText(QStringLiteral("手机"));
    row.birthday = members.ReadDateTime(QStringLiteral("生日"));
    row.idNumber = members.ReadText(QStringLiteral("身份证号"));
    row.visits = members.ReadWhole(QStringLiteral("消费次数"));
    row.spending = members.ReadReal(QStringLiteral("消费金额"));
    row.points = members.ReadReal(QStringLiteral("消费积分"));
    row.redeemed = members.ReadReal(QStringLiteral("已兑积分"));
    row.registered = members.ReadDateTime(QStringLiteral("注册时间"));
    return row;
}

// condition is pasted into the SQL and must use ? placeholders, which bind in order from
// parameters; limit is appended after ORDER BY, so its placeholders take the last parameters.
// Example: ReadMembersAfter gives "id > ? ORDER BY id LIMIT ?" with {afterId, count}. On failure
// the result is empty and *ok is false, so a caller that passes no ok cannot tell a failure from
// no match.
QVector<MemberRow> ReadMembers(DatabaseConnection &connection, const QString &condition,
                               const QVariantList &parameters, bool *ok = nullptr,
                               const QString &limit = {})
{
    Recordset members;
    members.Bind(&connection);
    QVector<MemberRow> rows;
    const bool opened = members.Open(QStringLiteral("SELECT * FROM 会员 WHERE ") + condition
                                         + QStringLiteral(" ORDER BY id") + limit,
                                     parameters);
    if (ok)
        *ok = opened;
    if (!opened) {
        qCWarning(lcOffice) << "reading members failed:" << members.LastError();
        return rows;
    }
    for (; !members.EndOfData(); members.Next())
        rows.append(ReadMemberRow(members));
    return rows;
}

// Exact uses CardNumberCondition; Ignored compares with COLLATE NOCASE and is used only to check
// whether a new card number is free.
enum class CardCase { Exact, Ignored };

// Key of the first member with the card; also false when the look-up itself fails. A card
// counts as taken whatever the case of its letters, so that no two cards differ by case
// alone; a look-up matches exactly.
std::optional<qint64> FirstMemberWithCard(DatabaseConnection &connection, const QString &card,
                                          bool &lookedUp, CardCase letterCase = CardCase::Exact)
{
    Recordset members;
    members.Bind(&connection);
    const QString condition = letterCase == CardCase::Exact
        ? CardNumberCondition()
        : QStringLiteral("卡号 = ? COLLATE NOCASE");
    // ORDER BY id with LIMIT 1 picks the oldest holder when several rows share a card. lookedUp
    // separates a failed query from an unheld card, since both return nullopt.
    lookedUp = members.Open(QStringLiteral("SELECT id FROM 会员 WHERE ") + condition
                                + QStringLiteral(" ORDER BY id LIMIT 1"),
                            {card});
    if (!lookedUp) {
        qCWarning(lcOffice) << "looking up a card failed:" << members.LastError();
        return std::nullopt;
    }
    if (members.EndOfData())
        return std::nullopt;
    return members.ReadWhole(QStringLiteral("id"));
}

} // namespace

// ReadMembers' card search and the exact look-up both use this text, so they match the same way;
// it carries no COLLATE clause, so case handling follows the column's collation.
QString CardNumberCondition()
{
    return QStringLiteral("卡号 = ?");
}

QVector<MemberRow> ReadAllMembers(DatabaseConnection &connection)
{
    // "1" is an always-true condition, so every row is read and no parameters are bound.
    return ReadMembers(connection, QStringLiteral("1"), {});
}

QVector<MemberRow> ReadMembersAfter(DatabaseConnection &connection, qint64 afterId, int count,
                                    bool &ok)
{
    // Paging by key rather than by offset: each page starts just after the last id already held,
    // so rows added or removed earlier in the list do not shift later pages.
    return ReadMembers(connection, QStringLiteral("id > ?"), {afterId, count}, &ok,
                       QStringLiteral(" LIMIT ?"));
}

qint64 CountMembers(DatabaseConnection &connection)
{
    Recordset count;
    count.Bind(&connection);
    // A failed open and an empty result both give -1.
    if (!count.Open(QStringLiteral("SELECT COUNT(*) AS n FROM 会员")) || count.EndOfData()) {
        qCWarning(lcOffice) << "counting members failed:" << count.LastError();
        return -1;
    }
    return count.ReadWhole(QStringLiteral("n"));
}

QVector<MemberRow> FindMembersByCard(DatabaseConnection &connection, const QString &card)
{
    return ReadMembers(connection, CardNumberCondition(), {card});
}

QVector<MemberRow> FindMembersByCard(DatabaseConnection &connection, const QString &card, bool &ok)
{
    return ReadMembers(connection, CardNumberCondition(), {card}, &ok);
}

std::optional<MemberRow> ReadMemberById(DatabaseConnection &connection, qint64 id)
{
    // A failed read and an unknown id both give nullopt; when several rows come back, the first is
    // taken.
    const QVector<MemberRow> rows = ReadMembers(connection, QStringLiteral("id = ?"), {id});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

IssueCardResult AddMemberCard(DatabaseConnection &connection, const QString &card,
                              const MemberDetails &details, const QDateTime &now)
{
    // An empty card is refused before a transaction is opened.
    if (card.isEmpty())
        return IssueCardResult::EmptyCard;
    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive()) {
        qCWarning(lcOffice) << "issuing a card: no transaction:" << connection.LastError();
        return IssueCardResult::Failed;
    }
    bool lookedUp = false;
    const std::optional<qint64> holder
        = FirstMemberWithCard(connection, card, lookedUp, CardCase::Ignored);
    // A failed look-up is tested before the holder, because a failed look-up also returns no
    // holder and would otherwise be taken for a free card.
    if (!lookedUp)
        return IssueCardResult::Failed;
    if (holder)
        return IssueCardResult::CardInUse;
    // The counters are not in the column list, so they take the table's defaults, and now is
    // stored as 注册时间. Thanks to the short-circuit, Commit is reached only after the insert
    // succeeds; each earlier return leaves the transaction uncommitted.
    if (!ExecuteLogged(connection, "issuing a card",
                       QStringLiteral("INSERT INTO 会员 (卡号, 姓名, 性别, 地址, 工作单位, 电话, "
                                      "手机, 生日, 身份证号, 注册时间) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {card, details.name, details.gender, details.address, details.workplace,
                        details.phone, details.mobile, BirthdayParameter(details.birthday),
                        details.idNumber, now})
        || !transaction.Commit()) {
        qCWarning(lcOffice) << "issuing a card failed:" << connection.LastError();
        return IssueCardResult::Failed;
    }
    return IssueCardResult::Issued;
}

ModifyMemberResult WriteMemberDetails(DatabaseConnection &connection, const QString &card,
                                      const QString &shownCard, const MemberDetails &details)
{
    // Both card checks come before any database access. Unlike issuing, the look-up and the update
    // below are separate statements with no transaction around them.
    if (card.isEmpty())
        return ModifyMemberResult::EmptyCard;
    if (card != shownCard)
        return ModifyMemberResult::CardChanged;
    bool lookedUp = false;
    const std::optional<qint64> id = FirstMemberWithCard(connection, card, lookedUp);
    // lookedUp is not read here, so a failed look-up and an unknown card both end here with the
    // same message.
    if (!id) {
        qCWarning(lcOffice) << "modifying a member: no member has the card";
        return ModifyMemberResult::Failed;
    }
    // Updating by id rather than by card touches exactly the member found, even when several rows
    // share the card.
    if (!ExecuteLogged(connection, "modifying a member",
                       QStringLiteral("UPDATE 会员 SET 姓名 = ?, 性别 = ?, 地址 = ?, 工作单位 = ?, "
                                      "电话 = ?, 手机 = ?, 生日 = ?, 身份证号 = ? WHERE id = ?"),
                       {details.name, details.gender, details.address, details.workplace,
                        details.phone, details.mobile, BirthdayParameter(details.birthday),
                        details.idNumber, *id})
        || connection.ChangedRows() != 1)
        return ModifyMemberResult::Failed;
    return ModifyMemberResult::Modified;
}

bool DeleteMemberByCard(DatabaseConnection &connection, const QString &card)
{
    bool lookedUp = false;
    const std::optional<qint64> id = FirstMemberWithCard(connection, card, lookedUp);
    // An unknown card or a failed look-up returns false without deleting anything.
    if (!id)
        return false;
    return ExecuteLogged(connection, "cancelling a member",
                         QStringLiteral("DELETE FROM 会员 WHERE id = ?"), {*id})
        && connection.ChangedRows() == 1;
}

CardChangeResult ChangeCardNumber(DatabaseConnection &connection, const QString &oldCard,
                                  const QString &newCard)
{
    if (oldCard.isEmpty())
        return CardChangeResult::OldEmpty;
    if (newCard.isEmpty())
        return CardChangeResult::NewEmpty;
    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive()) {
        qCWarning(lcOffice) << "changing a card: no transaction:" << connection.LastError();
        return CardChangeResult::Failed;
    }
    bool lookedUp = false;
    // The free check on the new card comes first. Example: renaming "A100" to "a100" finds "A100"
    // itself under NOCASE and returns NewInUse, so a card cannot change only the case of its
    // letters. A failed look-up returns nullopt with lookedUp false and is caught on the next
    // line.
    if (FirstMemberWithCard(connection, newCard, lookedUp, CardCase::Ignored))
        return CardChangeResult::NewInUse;
    if (!lookedUp)
        return CardChangeResult::Failed;
    // Old cards are found with an exact match, as every other look-up is; the same lookedUp flag
    // is reused.
    const std::optional<qint64> id = FirstMemberWithCard(connection, oldCard, lookedUp);
    if (!id) {
        qCWarning(lcOffice) << "changing a card: no member has the old card";
        return CardChangeResult::Failed;
    }
    // Commit comes only after exactly one row has changed.
    if (!ExecuteLogged(connection, "changing a card",
                       QStringLiteral("UPDATE 会员 SET 卡号 = ? WHERE id = ?"), {newCard, *id})
        || connection.ChangedRows() != 1 || !transaction.Commit())
        return CardChangeResult::Failed;
    return CardChangeResult::Changed;
}
