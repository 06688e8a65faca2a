/*
 * Builds a new encrypted database beside its final path and moves it into place, guarded by a mark
 * file on disk. TableSpec turns a chain of column calls into a CREATE TABLE statement, plus insert
 * and update triggers that refuse non-numeric values in numeric columns. SchemaStatements collects
 * these statements for the nine tables, and FillDatabase runs them in one transaction together
 * with the search indexes, the settings row, the default account and the dining tables.
 * CreateNewDatabase writes the mark when none stands, fills the ".part" file, renames it without
 * replacing anything, syncs the folder and then removes the mark.
 */
#include "data/NewDatabase.h"

#include "data/DataLog.h"
#include "data/Database.h"
#include "data/FileMoves.h"
#include "data/PasswordHash.h"
#include "data/SearchIndexes.h"
#include "data/TableStatuses.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <utility>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Column kinds of the data model, enforced by the database: a whole-number column takes only whole
// numbers, a real column only numbers, a date-time column only the stored form "YYYY-MM-DD
// HH:MM:SS" (or a date alone). SQLite 3.15 evaluates CHECK constraints before it converts a bound
// text to the column's kind, so a CHECK on typeof() would refuse "010" for a whole number; the
// kinds of numeric columns are therefore checked by triggers after the conversion.
struct TableSpec
{
    // Used both as the table's name and as the prefix of its trigger names.
    QString name;
    QStringList columns; // column definitions
    // These lists only feed the trigger conditions in Statements; the column definitions
    // themselves are in columns.
    QStringList wholeColumns; // must hold integers after conversion
    QStringList realColumns; // must hold reals after conversion

    explicit TableSpec(const QString &tableName) : name(tableName) { }

    TableSpec &Key(const QString &column)
    {
        // For example, Key("编号") adds "编号 INTEGER PRIMARY KEY AUTOINCREMENT"; AUTOINCREMENT keeps
        // SQLite from giving a deleted row's key to a later row.
        columns.append(column + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"));
        return *this;
    }
    TableSpec &Text(const QString &column)
    {
        // The empty default lets an insert name only some columns, as the 桌台 insert does when it
        // gives only 桌号.
        columns.append(column + QStringLiteral(" TEXT NOT NULL DEFAULT ''"));
        return *this;
    }
    TableSpec &Whole(const QString &column, const QString &defaultValue = QStringLiteral("0"))
    {
        // The default goes into the SQL as written, so it must be an SQL literal; 设置 passes "1"
        // for 编号.
        columns.append(column + QStringLiteral(" INTEGER NOT NULL DEFAULT ") + defaultValue);
        wholeColumns.append(column);
        return *this;
    }
    // A whole number that every row must give, unique in the table.
    TableSpec &WholeUnique(const QString &column)
    {
        // Without a default, every insert must give this column.
        columns.append(column + QStringLiteral(" INTEGER NOT NULL UNIQUE"));
        wholeColumns.append(column);
        return *this;
    }
    TableSpec &Real(const QString &column)
    {
        // REAL affinity turns the default 0 into a real, so the kind trigger accepts a row that
        // leaves this column out.
        columns.append(column + QStringLiteral(" REAL NOT NULL DEFAULT 0"));
        realColumns.append(column);
        return *this;
    }
    // A date-time: the stored text, NULL while unknown.
    TableSpec &DateTime(const QString &column, const QString &defaultClause = {})
    {
        // The CHECK admits NULL, a date alone, or a date with its time, such as "2024-03-05
        // 09:07:00". GLOB tests only the digit range allowed at each position. defaultClause goes
        // between the kind and the CHECK, as for 账单.时间.
        columns.append(column + QStringLiteral(" TEXT") + defaultClause + QStringLiteral(" CHECK (")
                       + column + QStringLiteral(" IS NULL OR ") + column
                       + QStringLiteral(" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR ")
                       + column
                       + QStringLiteral(" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] "
                                        "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]')"));
        return *this;
    }
    TableSpec &Other(const QString &definition)
    {
        // Taken verbatim and added to neither kind list, so no trigger checks this column.
        columns.append(definition);
        return *this;
    }

    QStringList Statements() const
    {
        QStringList statements{QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (")
                               + columns.join(QStringLiteral(", ")) + QLatin1Char(')')};
        QStringList wrongKinds;
        for (const QString &column : wholeColumns)
            wrongKinds.append(QStringLiteral("typeof(NEW.") + column
                              + QStringLiteral(") <> 'integer'"));
        for (const QString &column : realColumns)
            wrongKinds.append(QStringLiteral("typeof(NEW.") + column
                              + QStringLiteral(") <> 'real'"));
        // Tables with no whole-number or real column (登陆表, 账单, 酒水账单, 商品) get no triggers.
        if (wrongKinds.isEmpty())
            return statements;
        const QString condition = wrongKinds.join(QStringLiteral(" OR "));
        // RAISE(ABORT) fails the statement that fired the trigger and undoes its changes, with the
        // table's name in the message.
        const QString action = QStringLiteral(" BEGIN SELECT RAISE(ABORT, '") + name
            + QStringLiteral(": a numeric column was given a value that is no number'); END");
        // For 奖品, triggers 奖品_数值_插入 and 奖品_数值_修改 fire when any of its three whole-number columns
        // is not 'integer'. Because they run AFTER the write, they see values after affinity
        // conversion, so "010" stored as 10 passes.
        statements.append(QStringLiteral("CREATE TRIGGER ") + name
                          + QStringLiteral("_数值_插入 AFTER INSERT ON ") + name
                          + QStringLiteral(" WHEN ") + condition + action);
        statements.append(QStringLiteral("CREATE TRIGGER ") + name
                          + QStringLiteral("_数值_修改 AFTER UPDATE ON ") + name
                          + QStringLiteral(" WHEN ") + condition + action);
        return statements;
    }
};

// The 27 setting columns in the order of the settings window, with values
// that let a new installation work at once.
const std::pair<const char16_t *, const char16_t *> defaultSettings[] = {
    {u"店名", u"自助餐厅"},
    {u"成人", u"38"},
    {u"儿童", u"18"},
    {u"押金", u"10"},
    {u"是否打印", u"假"},
    {u"托盘提示", u"真"},
    {u"桌号颜色", u"0"},
    {u"设置限时", u"2"},
    {u"POS标题", u"自助餐厅消费单"},
    {u"POS底行1", u"谢谢惠顾，欢迎再次光临！"},
    {u"POS底行", u"订餐热线："},
    {u"POS其它信息", u"请妥善保管本单据"},
    {u"换行标线", u"--------------------------------"},
    {u"积分金额比", u"1"},
    {u"库存报警数", u"5"},
    {u"打印页数", u"1"},
    {u"库存报警是否提示", u"真"},
    {u"服务器地址", u"163"},
    {u"服务器端口", u"25"},
    {u"服务器帐号", u""},
    {u"服务器密码", u""},
    {u"邮件主题", u"营业报表"},
    {u"老板邮箱", u""},
    {u"等待的时间", u"22时00分00秒"},
    {u"报警附件", u"真"},
    {u"账单附件", u"真"},
    {u"是否开启邮件发送", u"假"},
};

// FillDatabase inserts this many 桌台 rows, numbered 1 to 12.
constexpr int diningTableCount = 12;

QStringList SchemaStatements()
{
    // 编号 comes first with default 1, then the 27 settings as text columns in array order.
    // FillDatabase inserts their values from the same array, so columns and values stay in step.
    TableSpec settings{QStringLiteral("设置")};
    settings.Whole(QStringLiteral("编号"), QStringLiteral("1"));
    for (const auto &[column, value] : defaultSettings)
        settings.Text(QString::fromUtf16(column));

    // This order is the order of creation, and so also the order NewDatabaseSchemaStatements
    // returns.
    const TableSpec tables[] = {
        TableSpec{QStringLiteral("登陆表")}
            .Key(QStringLiteral("id"))
            .Text(QStringLiteral("用户姓名"))
            .Text(QStringLiteral("用户密码"))
            .Text(QStringLiteral("操作权限"))
            .Text(QStringLiteral("类型"))
            .Text(QStringLiteral("备注")),
        settings,
        TableSpec{QStringLiteral("桌台")}
            .Key(QStringLiteral("编号"))
            .WholeUnique(QStringLiteral("桌号"))
            .Other(QStringLiteral("状态 TEXT NOT NULL DEFAULT '") + TableVacant + QLatin1Char('\''))
            .Text(QStringLiteral("流水编号"))
            .Text(QStringLiteral("时间"))
            .Other(QStringLiteral("座位")) // no declared kind: any value
            .Text(QStringLiteral("押金"))
            .Text(QStringLiteral("消费金额")),
        TableSpec{QStringLiteral("账单")}
            .Key(QStringLiteral("编号"))
            .Text(QStringLiteral("桌号"))
            .Text(QStringLiteral("人次"))
            .Text(QStringLiteral("成人"))
            .Text(QStringLiteral("儿童"))
            .Text(QStringLiteral("价格"))
            .Text(QStringLiteral("押金"))
            .Text(QStringLiteral("流水编号"))
            .DateTime(QStringLiteral("时间"),
                      QStringLiteral(" NOT NULL DEFAULT (datetime('now', 'localtime'))")),
        TableSpec{QStringLiteral("酒水账单")}
            .Key(QStringLiteral("编号"))
            .Text(QStringLiteral("商品名称"))
            .Text(QStringLiteral("商品价格"))
            .Text(QStringLiteral("数量"))
            .Text(QStringLiteral("单位"))
            .Text(QStringLiteral("流水编号")),
        TableSpec{QStringLiteral("商品")}
            .Key(QStringLiteral("编号"))
            .Text(QStringLiteral("商品名称"))
            .Text(QStringLiteral("商品价格"))
            .Text(QStringLiteral("数量"))
            .Text(QStringLiteral("单位"))
            .Text(QStringLiteral("拼音"))
            .Text(QStringLiteral("提供商姓名"))
            .Text(QStringLiteral("提供商电话")),
        TableSpec{QStringLiteral("会员")}
            .Key(QStringLiteral("id"))
            .Text(QStringLiteral("卡号"))
            .Text(QStringLiteral("姓名"))
            .Text(QStringLiteral("性别"))
            .Text(QStringLiteral("地址"))
            .Text(QStringLiteral("工作单位"))
            .Text(QStringLiteral("电话"))
            .Text(QStringLiteral("手机"))
            .Text(QStringLiteral("身份证号"))
            .DateTime(QStringLiteral("生日"))
            .Whole(QStringLiteral("消费次数"))
            .Real(QStringLiteral("消费金额"))
            .Real(QStringLiteral("消费积分"))
            .Real(QStringLiteral("已兑积分"))
            .DateTime(QStringLiteral("注册时间")),
        TableSpec{QStringLiteral("奖品")}
            .Key(QStringLiteral("id"))
            .Text(QStringLiteral("奖品名称"))
            .Whole(QStringLiteral("所需积分"))
            .Whole(QStringLiteral("入库数量"))
            .Whole(QStringLiteral("发出数量")),
        // No key of its own: the system never reads or writes one (rowid serves the layer).
        TableSpec{QStringLiteral("兑奖记录")}
            .Text(QStringLiteral("会员卡号"))
            .Whole(QStringLiteral("奖品ID"))
            .Whole(QStringLiteral("奖品数量"))
            .DateTime(QStringLiteral("发奖时间"))
            .Text(QStringLiteral("操作员"))
            .Real(QStringLiteral("折扣积分")),
    };

    QStringList statements;
    for (const TableSpec &table : tables)
        statements += table.Statements();
    return statements;
}

bool FillDatabase(DatabaseConnection &db, const QString &defaultAccount,
                  const QString &defaultPassword)
{
    // Every failure below returns before Commit is reached, so nothing of a partial build is
    // committed.
    DatabaseConnection::Transaction transaction(db);
    if (!transaction.IsActive())
        return false;
    for (const QString &statement : SchemaStatements()) {
        if (!db.Execute(statement))
            return false;
    }
    // Indexes are added after the tables they index exist.
    if (!AddSearchIndexes(db))
        return false;

    // 编号 is written as the literal 1 and each setting as a bound parameter. names and marks grow
    // in step, giving INSERT INTO 设置 (编号, 店名, …) VALUES (1, ?, …) with 27 bound values.
    QStringList names{QStringLiteral("编号")};
    QStringList marks{QStringLiteral("1")};
    QVariantList values;
    for (const auto &[column, value] : defaultSettings) {
        names.append(QString::fromUtf16(column));
        marks.append(QStringLiteral("?"));
        values.append(QString::fromUtf16(value));
    }
    if (!db.Execute(QStringLiteral("INSERT INTO 设置 (") + names.join(QStringLiteral(", "))
                        + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", "))
                        + QLatin1Char(')'),
                    values))
        return false;

    // Fourteen "1|" in a row: 28 characters ending in a bar, one piece per right.
    const QString allRights = QStringLiteral("1|").repeated(14);
    // The password is stored as MakePasswordHash's result, never as the given text.
    if (!db.Execute(QStringLiteral("INSERT INTO 登陆表 (用户姓名, 用户密码, 操作权限, 类型, 备注) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {defaultAccount, MakePasswordHash(defaultPassword), allRights,
                     QStringLiteral("超级管理员"), QStringLiteral("默认账号")}))
        return false;

    // Only 桌号 is given; 状态 takes TableVacant and every other column its default.
    for (int number = 1; number <= diningTableCount; ++number) {
        if (!db.Execute(QStringLiteral("INSERT INTO 桌台 (桌号) VALUES (?)"), {number}))
            return false;
    }
    // The result is Commit's own, so a failed commit reports the build as failed.
    return transaction.Commit();
}

QString SystemError(int error)
{
    // strerror's text is in the locale's encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes the folder (with its parents) when missing; a folder made here is its owner's only.
bool MakeOwnerOnlyFolder(const QString &folder)
{
    // Recurses up to the first existing ancestor, then makes each missing folder on the way back
    // down. A root's absolutePath is the root itself, which ends the recursion.
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder && !MakeOwnerOnlyFolder(parent))
        return false;
    // EEXIST counts as success, as when the folder appeared between the check and mkdir. The 0700
    // mode is further narrowed by the process umask.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || errno == EEXIST)
        return true;
    qCWarning(lcData) << "folder" << folder << "cannot be made:" << SystemError(errno);
    return false;
}

// The file the new database is written into before it moves into place.
QString PartPath(const QString &filePath)
{
    return filePath + QStringLiteral(".part");
}

void RemovePart(const QString &filePath)
{
    // The part file is closed through DatabaseConnection before it and its "-journal" are removed
    // from disk.
    const QString part = PartPath(filePath);
    DatabaseConnection::ClosePhysicalFile(part);
    QFile::remove(part);
    QFile::remove(part + QStringLiteral("-journal"));
}

} // namespace

QString NewDatabaseMarkPath(const QString &filePath)
{
    return filePath + QStringLiteral(".new");
}

bool BeginNewDatabase(const QString &filePath)
{
    // The folder is made first because the mark lives beside the database.
    if (filePath.isEmpty() || !MakeOwnerOnlyFolder(QFileInfo(filePath).absolutePath()))
        return false;
    const QByteArray path = QFile::encodeName(NewDatabaseMarkPath(filePath));
    // O_NOFOLLOW refuses a symbolic link at the mark's path. Without O_EXCL or O_TRUNC, an
    // existing mark is opened and left as it was.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCWarning(lcData) << "a new database cannot be begun at" << filePath << ":"
                          << SystemError(errno);
        return false;
    }
    // The mark's file and then its folder entry are synced, so the mark survives a power cut that
    // comes before setup.ini is written.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced && SyncFolder(QFileInfo(filePath).absolutePath());
}

bool NewDatabaseBegun(const QString &filePath)
{
    const QFileInfo mark(NewDatabaseMarkPath(filePath));
    // A symbolic link or a folder at the mark's path counts as no mark.
    return !filePath.isEmpty() && mark.isFile() && !mark.isSymLink();
}

void DropUnfinishedNewDatabase(const QString &filePath)
{
    RemovePart(filePath);
    QFile::remove(NewDatabaseMarkPath(filePath));
}

bool CreateNewDatabase(const QString &filePath, const QString &password,
                       const QString &defaultAccount, const QString &defaultPassword)
{
    // QFileInfo::exists follows links and so misses a dangling symbolic link; isSymLink refuses
    // that case too.
    if (filePath.isEmpty() || QFileInfo::exists(filePath) || QFileInfo(filePath).isSymLink())
        return false;
    const QString folder = QFileInfo(filePath).absolutePath();
    // The mark stands until the database is in place, so that a start cut short at any moment
    // leaves either a whole database or the mark, by which the next start builds it anew.
    const bool markedHere = !NewDatabaseBegun(filePath);
    if (markedHere && !BeginNewDatabase(filePath))
        return false;

    // A part left by an interrupted earlier build is removed before a new one starts.
    RemovePart(filePath);
    const QString part = PartPath(filePath);
    bool created = false;
    {
        // The block ends the connection's lifetime before ClosePhysicalFile and the rename.
        DatabaseConnection db;
        if (!db.CreateAndConnect(part, password)) {
            qCWarning(lcData) << "a new database cannot be created at" << part << ":"
                              << db.LastError();
        } else if (::chmod(QFile::encodeName(part).constData(), 0600) != 0) {
            // Owner only before any content is written; the journal takes the file's mode.
            qCWarning(lcData) << "a new database cannot be made private:" << SystemError(errno);
        } else if (!FillDatabase(db, defaultAccount, defaultPassword)) {
            qCWarning(lcData) << "a new database cannot be filled:" << db.LastError();
        } else {
            created = true;
        }
    }
    DatabaseConnection::ClosePhysicalFile(part);
    // If a file appeared at filePath meanwhile, it is left untouched and this build counts as
    // failed.
    if (created && !RenameWithoutReplacing(part, filePath)) {
        qCWarning(lcData) << "a new database cannot be moved to" << filePath << ":"
                          << SystemError(errno);
        created = false;
    }
    // A failed folder sync is only logged, because the file is already in place under its name.
    if (created && !SyncFolder(folder))
        qCWarning(lcData) << "the new database's folder cannot be synced:" << SystemError(errno);
    // On success the mark and part go. On failure the mark goes only if this call wrote it;
    // otherwise only the part goes, keeping the earlier start's mark.
    if (created || markedHere)
        DropUnfinishedNewDatabase(filePath);
    else
        RemovePart(filePath);
    return created;
}

QStringList NewDatabaseSchemaStatements()
{
    // Exposes the same statements used for creation, so a file is checked against exactly what a
    // new database gets.
    return SchemaStatements();
}
