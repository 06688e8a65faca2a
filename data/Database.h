#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

// The database layer: logical connections and recordsets over SQLCipher files.
//
// Several logical connections of one thread (the main window's general, payment and member
// units, the sign-in window's own) share one physical handle per file and key, because
// SQLCipher derives the key anew at every real open; a unit connected on a worker thread gets
// a handle of its own. Each logical unit keeps its own open/closed
// state: statements on a closed unit fail until its next Connect.
//
// Every failure comes back as a result (false, end of data, a count of 0); nothing here
// throws or shows a message.
//
// Parameters are bound, never pasted into SQL. A QString binds as text, an integer as an
// integer, a double as a real, a QDateTime as the stored date-time text. An invalid
// QVariant (see WholeParameter) makes the statement fail, so that a text that is no number
// never reaches a whole-number column.

struct PhysicalDatabase;
struct sqlite3;
struct sqlite3_stmt;

// One row of a query as the engine holds it, handed to a ForEachRow callback and valid only
// during that call: large reports read their cells from here without a copy per cell.
class RawRow
{
public:
    // The column's UTF-8 bytes: a text as stored, a whole number as its decimal text, NULL as
    // the empty text, a real as Recordset::ReadText writes it. Valid during the callback.
    QByteArrayView Text(int column) const;
    // The column as Recordset::ReadText gives it, read without the engine's text conversion
    // of a number.
    QString String(int column) const;

private:
    friend class DatabaseConnection;
    sqlite3_stmt *statement = nullptr;
    mutable QList<QByteArray> converted; // the texts of reals, by column
};

class DatabaseConnection
{
public:
    DatabaseConnection();
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    // Opens the file with its key; connecting an open connection replaces it. A wrong
    // password, a missing file or a file that is no database fails and leaves the file
    // untouched.
    bool Connect(const QString &filePath, const QString &password);
    // Creates a new, empty encrypted file and connects to it; fails when the file exists.
    // The folder is created when missing.
    bool CreateAndConnect(const QString &filePath, const QString &password);
    void Close();
    bool IsOpen() const;

    // Runs one statement with bound parameters; true when it ran to the end.
    bool Execute(const QString &sql, const QVariantList &parameters = {});

    // Runs a query with bound parameters and hands each row to onRow in turn; onRow returns
    // false to stop early, which makes the call return false. False when the statement fails.
    bool ForEachRow(const QString &sql, const QVariantList &parameters,
                    const std::function<bool(const RawRow &)> &onRow);

    // Rows changed by the last successful Execute.
    int ChangedRows() const;
    // Key of the row inserted by the last successful Execute.
    qint64 LastInsertId() const;

    // A transaction on this connection's file: rolled back on destruction unless committed.
    // Other logical units on the same file see and join it (they share the handle). A
    // transaction begun while another is open on the file is a nested savepoint: its
    // rollback undoes only its own writes, its commit leaves them to the outer one.
    class Transaction
    {
    public:
        explicit Transaction(DatabaseConnection &connection);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        bool IsActive() const { return active; }
        bool Commit();

    private:
        DatabaseConnection &connection;
        std::shared_ptr<PhysicalDatabase> physical; // kept alive until the end
        int savepointLevel = 0; // 0: the outer BEGIN; otherwise a nested SAVEPOINT
        bool active = false;
    };

    // Closes the calling thread's physical handle of a file for real, for every logical unit on
    // it (the restore replaces the file). Units on it are closed afterwards.
    static void ClosePhysicalFile(const QString &filePath);

    // Message of the last failure, for tests and diagnostics; never shown to a cashier.
    QString LastError() const;

private:
    friend class Recordset;
    sqlite3 *Handle() const;
    // The handle for running sql, with lastError cleared; nullptr (logged) when closed.
    sqlite3 *HandleFor(const QString &sql);

    std::shared_ptr<PhysicalDatabase> physical;
    QString connectedPath; // the path text physical was opened with
    std::shared_ptr<int> alive = std::make_shared<int>(0); // lets recordsets detect our end
    QString lastError;
    int changedRows = 0;
    qint64 lastInsertId = 0;
};

// Binds a whole-number text to a key or whole column: the text of a whole number binds as
// that number; any other text gives an invalid QVariant, which fails the statement.
QVariant WholeParameter(const QString &text);

// A recordset materialises its result: the query runs to the end and the rows stay in
// memory, so counts are exact and no read lock is held.
class Recordset
{
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    void Bind(DatabaseConnection *connection);

    // A table name (leading blanks ignored) opens the whole table in ascending key order;
    // any other text is a query with bound parameters. The previous result is replaced. The
    // first row is current.
    bool Open(const QString &tableOrQuery, const QVariantList &parameters = {});

    // Rows of one table that meet a condition ("桌号 = ?"), in ascending key order unless
    // orderBy names another.
    bool OpenWhere(const QString &table, const QString &condition,
                   const QVariantList &parameters = {}, const QString &orderBy = {});

    // Releases the result; a closed recordset is at end of data.
    void Close();

    // Moves return whether a row is current afterwards.
    bool First();
    bool Last();
    bool Next();
    bool EndOfData() const;
    int RecordCount() const;
    QStringList ColumnNames() const;

    // Fields of the current row by column name; NULL and unknown columns read as the empty
    // text (0, no date-time). A number read as text gives its decimal text.
    QString ReadText(const QString &column) const;
    qint64 ReadWhole(const QString &column) const;
    double ReadReal(const QString &column) const;
    std::optional<QDateTime> ReadDateTime(const QString &column) const;

    QString LastError() const;

private:
    using Row = QVector<QVariant>; // invalid QVariant: NULL

    sqlite3 *Handle() const;
    // The open physical handle of the bound connection; nullptr when there is none.
    std::shared_ptr<PhysicalDatabase> Physical() const;
    int ColumnIndex(const QString &column) const;
    const QVariant *CurrentValue(const QString &column) const;
    bool Load(const QString &sql, const QVariantList &parameters);
    void Reset();
    bool Fail(const QString &message);

    DatabaseConnection *connection = nullptr;
    std::weak_ptr<int> connectionAlive;
    QStringList columns;
    QVector<Row> rows;
    int current = -1;
    QString lastError;
};
