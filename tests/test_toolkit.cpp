// The engine's toolkit for operations that write many rows: the transaction guard and its nesting, which
// failures count as a refused row, the bulk insert, guarded single statements, progress and cancellation,
// and the window piece that shows refused rows.
#include "engine/core/Db.h"
#include "engine/io/BulkInsert.h"
#include "engine/io/GuardedStatement.h"
#include "engine/io/Progress.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"
#include "windows/forms/RefusedRowsSink.h"

#include <QDate>
#include <QMap>
#include <QTest>

#include <functional>
#include <memory>

namespace {
using Scenario = std::function<void(QSqlDatabase&)>;

// A failed insert, for example a repeated id, throws DbError; the scenarios rely on this to leave
// a scope in the middle.
void insert(const QSqlDatabase& db, int id) {
    runQuery(db, QStringLiteral("insert into t_scope (id) values (:id)"), {{"id", id}});
}

// Sorting by id lets callers compare with a plain list whatever order the rows were written in.
QList<int> ids(const QSqlDatabase& db, const QString& table) {
    QSqlQuery q = runQuery(db, QStringLiteral("select id from %1 order by id").arg(table));
    QList<int> list;
    while (q.next())
        list << q.value(0).toInt();
    return list;
}

// The handle is taken by value because transaction() is not const; copies of a QSqlDatabase share
// one connection, so the answer holds for the caller's. If a transaction does start, it is rolled
// back at once to leave the connection as it was found.
bool driverTransactionOpen(QSqlDatabase db) {
    // The driver refuses to start a second transaction.
    if (!db.transaction())
        return true;
    db.rollback();
    return false;
}

// Transactions of this connection other than the one the query itself runs in: a transaction whose commit
// the database refused stays here, with its locks, until it is rolled back.
int otherTransactions(const QSqlDatabase& db) {
    // The monitoring query runs in a transaction of its own, which has to be excluded or the count
    // would never be zero.
    return scalar(db, QStringLiteral("select count(*) from mon$transactions where mon$attachment_id = "
                                     "current_connection and mon$transaction_id <> current_transaction"))
        .toInt();
}

// Counts the critical messages logged while it lives.
class CriticalMessages {
public:
    // `previous_` takes the old handler as the new one is installed, and the destructor puts it
    // back. The list is shared and static, so it is cleared here to drop messages from an earlier
    // test.
    CriticalMessages() : previous_(qInstallMessageHandler(&CriticalMessages::handle)) { texts().clear(); }
    ~CriticalMessages() { qInstallMessageHandler(previous_); }
    // qInstallMessageHandler() takes a plain function pointer, which cannot carry an object, so
    // the texts live in a static list. Two of these objects alive at once would share it.
    static QStringList& texts() {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Messages of other types are dropped while the object lives; they are not passed on to
        // the previous handler.
        if (type == QtCriticalMsg)
            texts() << text;
    }
    QtMessageHandler previous_;
};

// Used twice: as the text the commit trigger raises, and as the text the scenarios expect in the
// DbError.
const QString CommitFailure = QStringLiteral("Сбой при подтверждении");

using Type = BulkInsert::Type;
// The order must match the values bulkRow() returns and the select in bulkTable(). The table's
// `parent` column is left out, so it stays NULL in bulk rows.
const std::vector<BulkInsert::Column> BulkColumns = {{"id", Type::Integer},  {"amount", Type::Double},
                                                     {"d", Type::Date},      {"name", Type::Text},
                                                     {"qty", Type::Integer}, {"small", Type::Integer}};

// A row with this name makes the trigger on t_bulk raise its exception. The value fits
// varchar(20), so the trigger and not the length causes the refusal.
const QString TriggerRefuses = QStringLiteral("отказ триггера");

// What is wrong with a row of t_bulk, and part of the text the database refuses it with.
enum class Fault { None, Check, TooLong, Trigger, NullKey, OutOfRange };
const QMap<QString, Fault> FaultNames = {{"check", Fault::Check},
                                         {"long", Fault::TooLong},
                                         {"trigger", Fault::Trigger},
                                         {"null", Fault::NullKey},
                                         {"range", Fault::OutOfRange}};
// Each text is only a fragment, searched for with contains(). The empty result for None would
// match anything, so it is of use only for rows that have a fault.
QString refusalText(Fault fault) {
    switch (fault) {
    case Fault::Check:
        return QStringLiteral("CHECK constraint");
    case Fault::TooLong:
        return QStringLiteral("string right truncation");
    case Fault::Trigger:
        return QStringLiteral("Отказ, внесённый тестом");
    case Fault::NullKey:
        return QStringLiteral("validation error for column \"T_BULK\".\"ID\"");
    case Fault::OutOfRange:
        return QStringLiteral("numeric value is out of range");
    case Fault::None:
        break;
    }
    return QString();
}

// "57:check,42:long": the faulty rows of a case by their number.
QMap<int, Fault> parseFaults(const QString& faults) {
    // A QMap keeps the row numbers in ascending order, which bulkInsert() relies on when it pairs
    // keys()[i] with the i-th refusal. "42:long" becomes 42 mapped to TooLong; a name missing from
    // FaultNames gives None, the enum's zero value.
    QMap<int, Fault> rows;
    for (const QString& item : faults.split(QLatin1Char(','), Qt::SkipEmptyParts))
        rows.insert(item.section(QLatin1Char(':'), 0, 0).toInt(),
                    FaultNames.value(item.section(QLatin1Char(':'), 1)));
    return rows;
}

// Row `n` of t_bulk (its id is n) with NULLs, dates, and texts with quotes and Cyrillic letters, spoilt by
// `fault`.
QVariantList bulkRow(int n, Fault fault = Fault::None) {
    // Different divisors spread the NULLs over the columns, so neighbouring rows of a batch differ
    // in which values are NULL. Row 12 has a NULL name and date, amount 12.25, qty 0 and small
    // -12.
    QVariant name = n % 4 == 0 ? QVariant() : QVariant(QStringLiteral("Д'Арт \"%1\"").arg(n));
    // One letter and 20 x's make 21 characters for a varchar(20). The faults are applied after the
    // NULL rule, so a faulty row whose number divides by 4 still gets its bad name.
    if (fault == Fault::TooLong)
        name = QStringLiteral("Ж") + QString(20, QLatin1Char('x'));
    if (fault == Fault::Trigger)
        name = TriggerRefuses;
    // A quarter is exact in binary, so the amount reads back as the same text it was written from.
    const QVariant amount = n % 5 == 0 ? QVariant() : QVariant(n + 0.25);
    const QVariant date = n % 6 == 0 ? QVariant() : QVariant(QDate(2024, 1, 31).addDays(n));
    // Each remaining fault spoils one value: no id for the key, qty -1 against the check for 0 or
    // more, and 100000 for a smallint, which ends at 32767.
    return {fault == Fault::NullKey ? QVariant() : QVariant(n),
            amount,
            date,
            name,
            fault == Fault::Check ? -1 : n % 3,
            fault == Fault::OutOfRange ? 100000 : -n};
}

// Expected rows and rows read back both go through this function, so they compare as text even if
// the driver returns another numeric type. Row 1 gives 1|1.25|2024-02-01|Д'Арт "1"|1|-1, and NULL
// is spelled out so that it cannot pass for an empty string.
QString rowText(const QVariantList& row) {
    QStringList values;
    for (const QVariant& v : row)
        values << (v.isNull()                       ? QStringLiteral("NULL")
                   : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                    : v.toString());
    return values.join(QLatin1Char('|'));
}

QStringList bulkTable(const QSqlDatabase& db) {
    QSqlQuery q = runQuery(db, QStringLiteral("select id,amount,d,name,qty,small from t_bulk order by id"));
    QStringList rows;
    while (q.next())
        rows << rowText({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
    return rows;
}
} // namespace

// Lets QTest carry a std::function in a data column. The macro specialises a Qt template and has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Scenario)

class TestToolkit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void transactionScope_data();
    void transactionScope();

    void dataRefusals_data();
    void dataRefusals();

    void bulkInsert_data();
    void bulkInsert();
    void bulkInsertRefusesRowOfWrongWidth();
    void bulkInsertNeedsTransaction();
    void unfinishedBulkInsertBlocksCommit();
    void bulkInsertDroppedByExceptionLogsNothing();
    void otherFailuresEndTheOperation_data();
    void otherFailuresEndTheOperation();
    void guardedStatementReportsWhere();
    void endingSinkEndsTheOperation_data();
    void endingSinkEndsTheOperation();

    void progressReportsEveryChange();

    void refusedRowsSinkShowsTenAndCountsTheRest_data();
    void refusedRowsSinkShowsTenAndCountsTheRest();

private:
    // Declared before the two connections, so it is destroyed after them: members go in reverse
    // order.
    std::unique_ptr<TestDatabase> tdb_;
    // The operations under test run on this connection, while `other_` plays a second workstation
    // and sees only what was committed.
    QSqlDatabase db_;
    QSqlDatabase other_;
};

// Runs once before the tests. The administrator creates tables, triggers and rights, and the tests
// then work as ordinary users, so the privileges granted here decide what they may do.
void TestToolkit::initTestCase() {
    tdb_ = std::make_unique<TestDatabase>();
    QSqlDatabase admin = tdb_->admin();
    execOrFail(admin, QStringLiteral("create table t_scope (id integer not null primary key)"));
    execOrFail(admin, QStringLiteral("create table t_parent (id integer not null primary key)"));
    // Each constraint serves one kind of refusal: the key, NOT NULL, the length of `name`, the
    // check on `qty`, the reference to t_parent and the small range of `small`.
    execOrFail(admin, QStringLiteral("create table t_bulk (id integer not null primary key, amount double "
                                     "precision, d date, name varchar(20), qty integer check (qty >= 0), "
                                     "parent integer references t_parent(id), small smallint)"));
    execOrFail(admin, QStringLiteral("create table t_counter (id integer not null primary key, n integer)"));
    execOrFail(admin, QStringLiteral("create table t_counted (id integer not null primary key)"));
    execOrFail(admin, QStringLiteral("create exception injected 'Отказ, внесённый тестом'"));
    execOrFail(admin, QStringLiteral("create trigger t_bulk_refuse for t_bulk before insert as begin "
                                     "if (new.name = '%1') then exception injected; end")
                          .arg(TriggerRefuses));
    // Every row counted updates one row: a transaction that began before someone else updated it conflicts.
    execOrFail(admin, QStringLiteral("create trigger t_counted_count for t_counted before insert as begin "
                                     "update t_counter set n = n + 1 where id = 1; end"));
    // This trigger belongs to the transaction and not to a table: it fires on commit, so every
    // insert succeeds and the commit itself fails while t_scope holds id 99.
    execOrFail(admin, QStringLiteral("create trigger t_commit_refuse on transaction commit as begin "
                                     "if (exists(select 1 from t_scope where id = 99)) then "
                                     "exception injected '%1'; end")
                          .arg(CommitFailure));
    for (const char* table : {"t_scope", "t_parent", "t_bulk", "t_counter", "t_counted"})
        execOrFail(admin, QStringLiteral("grant all on %1 to USR_KOV").arg(QLatin1String(table)));
    execOrFail(admin, QStringLiteral("grant usage on exception injected to USR_KOV"));
    // The counting trigger updates this one row, so it has to exist before any test inserts into
    // t_counted.
    execOrFail(admin, QStringLiteral("insert into t_counter (id, n) values (1, 0)"));
    db_ = tdb_->user();
    other_ = tdb_->user(QStringLiteral("other"));
}

// Runs before every test and every data row. `t_counter` keeps its row because its trigger needs
// it, and t_parent has nothing to clear since no test fills it.
void TestToolkit::init() {
    for (const char* table : {"t_scope", "t_bulk", "t_counted"})
        runQuery(other_, QStringLiteral("delete from %1").arg(QLatin1String(table)));
}

void TestToolkit::transactionScope_data() {
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QList<int>>("kept"); // rows committed, as another connection sees them
    QTest::addColumn<QString>("failure"); // part of the DbError's text; empty when none is thrown

    QTest::newRow("commit") << Scenario([](QSqlDatabase& db) {
        TransactionScope tx(db);
        insert(db, 1);
        insert(db, 2);
        tx.commit();
    }) << QList<int>{1, 2} << QString();
    QTest::newRow("exception rolls back") << Scenario([](QSqlDatabase& db) {
        TransactionScope tx(db);
        insert(db, 1);
        // The repeated key throws, so commit() is not reached and the scope's destructor has to
        // undo the first insert.
        insert(db, 1);
        tx.commit();
    }) << QList<int>{} << QStringLiteral("violation of PRIMARY or UNIQUE KEY");
    QTest::newRow("inner rolled back, outer committed") << Scenario([](QSqlDatabase& db) {
        TransactionScope outer(db);
        insert(db, 1);
        try {
            TransactionScope inner(db);
            // A failed QVERIFY returns from the lambda only; transactionScope() looks for that
            // afterwards with currentTestFailed().
            QVERIFY(inner.isNested());
            insert(db, 2);
            // Leaving the try block destroys `inner` before the handler runs, so by the time row 3
            // is inserted its work is undone and the outer transaction is usable again.
            insert(db, 1); // refused: the inner scope's work is undone alone
            inner.commit();
        } catch (const DbError&) {
        }
        insert(db, 3);
        outer.commit();
    }) << QList<int>{1, 3} << QString();
    QTest::newRow("inner committed, outer rolled back") << Scenario([](QSqlDatabase& db) {
        TransactionScope outer(db);
        insert(db, 1);
        {
            TransactionScope inner(db);
            insert(db, 2);
            // A nested commit only hands its rows to the outer scope; nothing is final until the
            // outer one commits, so the rollback below removes row 2 as well.
            inner.commit();
        }
        insert(db, 3);
        outer.rollback();
    }) << QList<int>{} << QString();
    QTest::newRow("inner committed, outer destroyed") << Scenario([](QSqlDatabase& db) {
        // Neither commit() nor rollback() is called on the outer scope, so its destructor must
        // roll back, including the nested work already committed.
        TransactionScope outer(db);
        {
            TransactionScope inner(db);
            insert(db, 2);
            inner.commit();
        }
    }) << QList<int>{} << QString();
    QTest::newRow("three levels, middle rolled back") << Scenario([](QSqlDatabase& db) {
        TransactionScope outer(db);
        insert(db, 1);
        {
            // `middle` ends without a commit and takes row 3 with it, although the scope inside it
            // committed. The next scope at the same level must then work normally, leaving rows 1
            // and 4.
            TransactionScope middle(db);
            insert(db, 2);
            {
                TransactionScope inner(db);
                insert(db, 3);
                inner.commit();
            }
        }
        {
            TransactionScope again(db);
            insert(db, 4);
            again.commit();
        }
        outer.commit();
    }) << QList<int>{1, 4} << QString();
    QTest::newRow("outer commit with an inner scope open") << Scenario([](QSqlDatabase& db) {
        TransactionScope outer(db);
        insert(db, 1);
        // Sits in the same block as `outer` and is therefore still open at the outer commit. That
        // commit must throw instead of saving half-finished nested work, and nothing is kept.
        TransactionScope inner(db);
        insert(db, 2);
        outer.commit();
    }) << QList<int>{} << QStringLiteral("вложенная в нее операция еще не завершена");
    QTest::newRow("inner commit after the outer rolled back") << Scenario([](QSqlDatabase& db) {
        TransactionScope outer(db);
        TransactionScope inner(db);
        insert(db, 2);
        outer.rollback();
        // The outer rollback has already ended the transaction that held row 2, so this commit has
        // nothing to save and must say so instead of returning as if it had succeeded.
        inner.commit();
    }) << QList<int>{} << QStringLiteral("Транзакция уже завершена");
    QTest::newRow("failed commit") << Scenario([](QSqlDatabase& db) {
        TransactionScope tx(db);
        insert(db, 1);
        // Accepted as a row; it is the commit trigger that refuses it, and row 1 is lost along
        // with it.
        insert(db, 99);
        tx.commit();
    }) << QList<int>{} << CommitFailure;
    QTest::newRow("failed commit of a nested run") << Scenario([](QSqlDatabase& db) {
        TransactionScope outer(db);
        {
            TransactionScope inner(db);
            insert(db, 99);
            // Succeeds even with id 99 present, because the commit trigger fires only when the
            // real transaction commits, which is at outer.commit().
            inner.commit();
        }
        outer.commit();
    }) << QList<int>{} << CommitFailure;
    QTest::newRow("transaction left open outside any scope") << Scenario([](QSqlDatabase& db) {
        // Begins a transaction directly on the driver, without a TransactionScope knowing of it.
        // Row 1 survives the later rollback because the scope commits this transaction before it
        // starts its own.
        QVERIFY(db.transaction());
        insert(db, 1);
        TransactionScope tx(db); // commits the open transaction, then starts its own
        insert(db, 2);
        tx.rollback();
    }) << QList<int>{1} << QString();
}

void TestToolkit::transactionScope() {
    QFETCH(Scenario, scenario);
    QFETCH(QList<int>, kept);
    QFETCH(QString, failure);
    try {
        scenario(db_);
        // A QVERIFY that failed inside the scenario has already recorded the failure, so the
        // checks below would only add noise.
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(failure.isEmpty(), "no DbError was thrown");
    } catch (const DbError& e) {
        QVERIFY2(!failure.isEmpty(), qPrintable(e.text()));
        QVERIFY2(e.text().contains(failure), qPrintable(e.text()));
    }
    // Read through the second connection, so only committed rows count. The checks after it make
    // sure that neither a scope, nor a driver transaction, nor one stranded by a refused commit is
    // left.
    QCOMPARE(ids(other_, QStringLiteral("t_scope")), kept);
    QVERIFY(!TransactionScope::isOpen(db_));
    QVERIFY(!driverTransactionOpen(db_));
    QCOMPARE(otherTransactions(db_), 0);
    // The connection goes on working.
    TransactionScope tx(db_);
    // Id 50 is used by no scenario, so finding it shows that this last transaction was committed.
    insert(db_, 50);
    tx.commit();
    QVERIFY(ids(other_, QStringLiteral("t_scope")).contains(50));
}

// The last column says whether isDataRefusal() should blame the row. In the case cut inside a
// letter, x takes byte 1 and each Ж two bytes, so the 40th Ж covers bytes 80 and 81 and a cut
// after byte 80 splits it.
void TestToolkit::dataRefusals_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("refusal");
    // Typed parameters: described by their columns, the driver would send 0 for a NULL id and cut the
    // small number itself.
    const QString insertBulk = QStringLiteral(
        "insert into t_bulk (id,name,qty,parent,small) values (cast(? as integer),?,?,?,cast(? as integer))");
    // Id 1 is already in the table, inserted by the test body before each case; the other cases
    // use id 2 or NULL, so they do not fail on the key first.
    QTest::newRow("key") << insertBulk << QVariantList{1, QVariant(), 0, QVariant(), 0} << true;
    // No test puts rows into t_parent, so 77 has no parent to refer to.
    QTest::newRow("foreign key") << insertBulk << QVariantList{2, QVariant(), 0, 77, 0} << true;
    QTest::newRow("check") << insertBulk << QVariantList{2, QVariant(), -5, QVariant(), 0} << true;
    QTest::newRow("not null") << insertBulk << QVariantList{QVariant(), QVariant(), 0, QVariant(), 0} << true;
    QTest::newRow("trigger's exception")
        << insertBulk << QVariantList{2, TriggerRefuses, 0, QVariant(), 0} << true;
    QTest::newRow("text too long") << insertBulk
                                   << QVariantList{2, QString(21, QLatin1Char('x')), 0, QVariant(), 0}
                                   << true;
    // The driver cuts the text at 80 bytes, inside a letter.
    QTest::newRow("text too long, cut inside a letter")
        << insertBulk << QVariantList{2, QStringLiteral("x") + QString(60, QChar(0x416)), 0, QVariant(), 0}
        << true;
    QTest::newRow("number out of range")
        << insertBulk << QVariantList{2, QVariant(), 0, QVariant(), 100000} << true;
    // Here the statement itself is at fault and would fail for any row, so counting it as a
    // refused row would hide a broken operation.
    QTest::newRow("no right") << QStringLiteral("insert into sprrfp (usr) values (?)") << QVariantList{"X"}
                              << false;
    QTest::newRow("unknown table") << QStringLiteral("insert into t_nowhere (id) values (?)")
                                   << QVariantList{1} << false;
}

void TestToolkit::dataRefusals() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(bool, refusal);
    runQuery(other_, QStringLiteral("insert into t_bulk (id) values (1)"));
    QSqlQuery q(db_);
    // Some statements may fail already when prepared and others only when run. Either way the
    // error stays in the query, and lastError() below picks it up.
    bool ok = q.prepare(sql);
    if (ok) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        ok = q.exec();
    }
    QVERIFY(!ok);
    QVERIFY2(isDataRefusal(q.lastError()) == refusal,
             qPrintable(q.lastError().nativeErrorCode() + QLatin1Char(' ') + dbErrorText(q.lastError())));
}

void TestToolkit::bulkInsert_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("batchRows");
    QTest::addColumn<QString>("faults"); // the rows the database refuses: "number:fault,..."
    const int batch = BulkInsert::DefaultBatchRows;
    QTest::newRow("1 row") << 1 << batch << QString();
    QTest::newRow("99 rows") << 99 << batch << QString();
    QTest::newRow("100 rows") << 100 << batch << QString();
    QTest::newRow("101 rows") << 101 << batch << QString();
    // One bad row in the middle of a batch must not cost its neighbours: the other 149 are
    // expected in the table.
    QTest::newRow("refused in mid-batch") << 150 << batch << QStringLiteral("57:check");
    QTest::newRow("refused first and in the last single row")
        << 101 << batch << QStringLiteral("1:check,101:long");
    QTest::newRow("refused by a trigger's exception") << 20 << batch << QStringLiteral("13:trigger");
    QTest::newRow("text longer than its column") << 100 << batch << QStringLiteral("42:long");
    QTest::newRow("NULL for a NOT NULL column") << 100 << batch << QStringLiteral("30:null");
    QTest::newRow("number out of its column's range") << 100 << batch << QStringLiteral("64:range");
    // With nothing left to write the table stays empty, and the commit must still succeed.
    QTest::newRow("every row refused") << 4 << batch << QStringLiteral("1:check,2:long,3:null,4:range");
    QTest::newRow("batches of one") << 4 << 1 << QStringLiteral("2:range,3:null");
    // Batches hold rows 1-7, 8-14, 15-21, 22-28 and 29-30. The faults fall on the last row of one
    // batch and the first of the next, then on the first of the fourth, and the final batch is
    // short.
    QTest::newRow("batches of seven") << 30 << 7 << QStringLiteral("7:check,8:check,22:long");
}

void TestToolkit::bulkInsert() {
    QFETCH(int, rows);
    QFETCH(int, batchRows);
    QFETCH(QString, faults);
    const QMap<int, Fault> faulty = parseFaults(faults);

    CollectingSink sink;
    QStringList expected;
    std::vector<qsizetype> expectedFailed;
    // The transaction must be open before BulkInsert is constructed, which otherwise throws.
    // Declared first, it also outlives `out`.
    TransactionScope tx(db_);
    BulkInsert out(db_, QStringLiteral("t_bulk"), BulkColumns, sink, batchRows);
    for (int n = 1; n <= rows; ++n) {
        const QVariantList row = bulkRow(n, faulty.value(n, Fault::None));
        out.add(row);
        if (faulty.contains(n))
            expectedFailed.push_back(n - 1);
        else
            expected << rowText(row);
    }
    // Writes the rows still queued; it has to come before the commit, or the transaction refuses
    // to commit.
    out.finish();
    tx.commit();

    QCOMPARE(bulkTable(other_), expected);
    QCOMPARE(out.rowCount(), qsizetype(rows));
    QCOMPARE(out.failedRows(), expectedFailed);
    QCOMPARE(sink.refused.size(), qsizetype(faulty.size()));
    for (qsizetype i = 0; i < sink.refused.size(); ++i) {
        const RowFailure& f = sink.refused[i];
        // Refusals are expected in row order, even across batches, so the i-th one belongs to the
        // i-th smallest faulty number.
        const int n = faulty.keys()[i];
        QCOMPARE(f.row, qint64(n));
        // The key names the table and the row's values starting with the id, as in "t_bulk (id=57,
        // "; a row refused for its missing id shows NULL there.
        const QString id = faulty[n] == Fault::NullKey ? QStringLiteral("NULL") : QString::number(n);
        QVERIFY2(f.key.startsWith(QStringLiteral("t_bulk (id=%1, ").arg(id)), qPrintable(f.key));
        QVERIFY2(f.text.contains(refusalText(faulty[n])), qPrintable(f.text));
        QCOMPARE(sink.failures[i], f.text);
    }
}

void TestToolkit::bulkInsertRefusesRowOfWrongWidth() {
    CollectingSink sink;
    TransactionScope tx(db_);
    BulkInsert out(db_, QStringLiteral("t_bulk"), BulkColumns, sink);
    out.add(bulkRow(1));
    try {
        // Four values for six columns: add() throws at once, before anything reaches the database.
        // The message calls it row 2, since one row was queued before it.
        out.add({2, 2.5, QDate(2024, 1, 1), QStringLiteral("без qty")});
        QFAIL("a short row was queued");
    } catch (const KovError& e) {
        QCOMPARE(e.text(), QStringLiteral("Строка 2 для таблицы t_bulk: значений 4, а столбцов 6"));
    }
    // Too many values are rejected as well, here seven, and also when the caller supplies its own
    // row number.
    QVERIFY_THROWS_EXCEPTION(KovError, out.add(QVariantList{3, 1.0, QDate(2024, 1, 1), "x", 1, 7, 8}, 70));
    // A rejected row is not queued and does not spoil the object, so adding goes on and rowCount()
    // ends at 2.
    out.add(bulkRow(4));
    out.finish();
    tx.commit();
    QCOMPARE(ids(other_, QStringLiteral("t_bulk")), (QList<int>{1, 4}));
    QCOMPARE(out.rowCount(), qsizetype(2));
}

void TestToolkit::bulkInsertNeedsTransaction() {
    CollectingSink sink;
    // No scope is open, and the constructor itself throws, before any row can be added.
    QVERIFY_THROWS_EXCEPTION(KovError, BulkInsert(db_, QStringLiteral("t_bulk"), BulkColumns, sink));
}

// Rows still queued when a BulkInsert is destroyed would be lost silently. Its destructor
// therefore logs a critical message and marks the transaction, and the commit then fails and
// undoes everything else in it, including the t_scope row.
void TestToolkit::unfinishedBulkInsertBlocksCommit() {
    CollectingSink sink;
    CriticalMessages critical;
    TransactionScope tx(db_);
    insert(db_, 1);
    {
        BulkInsert out(db_, QStringLiteral("t_bulk"), BulkColumns, sink);
        for (int id = 1; id <= 3; ++id)
            out.add(bulkRow(id)); // finish() never called
    }
    QCOMPARE(critical.texts().size(), 1);
    QVERIFY2(critical.texts().first().contains(QStringLiteral("3 rows for table t_bulk were never written")),
             qPrintable(critical.texts().first()));
    try {
        tx.commit();
        QFAIL("the transaction committed without the rows");
    } catch (const DbError& e) {
        QCOMPARE(e.text(), QStringLiteral("Строки таблицы t_bulk не записаны (3): изменения не сохранены"));
    }
    QCOMPARE(ids(other_, QStringLiteral("t_scope")), QList<int>{});
    // The failed commit must itself have ended the transaction, because `tx` is still alive at
    // this point.
    QVERIFY(!driverTransactionOpen(db_));
    // The next transaction is not refused.
    TransactionScope next(db_);
    // The mark left by the lost rows belonged to the previous transaction only, so a new scope on
    // the same connection commits normally.
    insert(db_, 2);
    next.commit();
    QCOMPARE(ids(other_, QStringLiteral("t_scope")), QList<int>{2});
}

// Here the queued rows are dropped because an exception is already ending the operation. The
// transaction rolls back anyway, so a message about unwritten rows would only distract from the
// real error.
void TestToolkit::bulkInsertDroppedByExceptionLogsNothing() {
    CollectingSink sink;
    CriticalMessages critical;
    try {
        TransactionScope tx(db_);
        BulkInsert out(db_, QStringLiteral("t_bulk"), BulkColumns, sink);
        out.add(bulkRow(1));
        throw KovError(QStringLiteral("source unreadable"));
    } catch (const KovError&) {
    }
    QCOMPARE(critical.texts(), QStringList{});
    QCOMPARE(ids(other_, QStringLiteral("t_bulk")), QList<int>{});
}

void TestToolkit::otherFailuresEndTheOperation_data() {
    QTest::addColumn<int>("rows");
    // Five rows go through the batch path and one row through the single-row path; both must tell
    // a conflict from a refused row.
    QTest::newRow("in a batch") << 5;
    QTest::newRow("in a single row") << 1;
}

void TestToolkit::otherFailuresEndTheOperation() {
    QFETCH(int, rows);
    CollectingSink sink;
    try {
        TransactionScope tx(db_);
        // Another workstation updates the counter after this transaction began: each row's trigger then
        // meets an update conflict, which is no fault of the row.
        runQuery(other_, QStringLiteral("update t_counter set n = n + 1 where id = 1"));
        // Each insert into t_counted fires the trigger that updates the counter row `other_` has
        // just changed, so the very first row conflicts.
        BulkInsert out(db_, QStringLiteral("t_counted"), {{"id", Type::Integer}}, sink);
        for (int id = 1; id <= rows; ++id)
            out.add({id});
        out.finish();
        tx.commit();
        QFAIL("the conflict did not end the operation");
    } catch (const DbError& e) {
        QVERIFY2(e.text().contains(QStringLiteral("update conflicts with concurrent update")),
                 qPrintable(e.text()));
    }
    // The sink hears nothing: the error leaves as a DbError and is not reported as a refusal of
    // some row.
    QCOMPARE(sink.failures, QStringList{});
    QCOMPARE(ids(other_, QStringLiteral("t_counted")), QList<int>{});
    QVERIFY(!driverTransactionOpen(db_));
}

void TestToolkit::guardedStatementReportsWhere() {
    runQuery(other_, QStringLiteral("insert into t_bulk (id, qty) values (1, 1)"));
    runQuery(other_, QStringLiteral("insert into t_bulk (id, qty) values (2, 1)"));
    CollectingSink sink;
    TransactionScope tx(db_);
    GuardedStatement update(db_, QStringLiteral("update t_bulk set qty=? where id=?"), sink);
    // run() returns true when the statement was carried out and false when the database refused
    // the row. The row number and key are used only to report where a refusal happened.
    QVERIFY(update.run({5, 1}, 7, QStringLiteral("id=1")));
    QVERIFY(!update.run({-5, 2}, 8, QStringLiteral("id=2")));
    QCOMPARE(sink.refused.size(), 1);
    QCOMPARE(sink.refused.first().row, qint64(8));
    QCOMPARE(sink.refused.first().key, QStringLiteral("id=2"));
    QCOMPARE(sink.refused.first().where(), QStringLiteral("строка 8, id=2"));
    QVERIFY2(sink.refused.first().text.contains(QStringLiteral("CHECK constraint")),
             qPrintable(sink.refused.first().text));
    // The refusal undid only its own statement: the commit keeps qty 5 for id 1, and id 2 still
    // has its old 1.
    tx.commit();
    QCOMPARE(scalar(other_, QStringLiteral("select qty from t_bulk where id=1")).toInt(), 5);
    QCOMPARE(scalar(other_, QStringLiteral("select qty from t_bulk where id=2")).toInt(), 1);

    // A failure that is not the row's ends the operation.
    TransactionScope conflict(db_);
    runQuery(other_, QStringLiteral("update t_counter set n = n + 1 where id = 1"));
    GuardedStatement count(db_, QStringLiteral("update t_counter set n = n + ? where id = 1"), sink);
    // The counter row was changed by `other_` after this transaction began, so the update
    // conflicts. run() throws instead of returning false, and the sink still holds only the
    // earlier refusal.
    QVERIFY_THROWS_EXCEPTION(DbError, count.run({1}));
    QCOMPARE(sink.refused.size(), 1);
}

void TestToolkit::endingSinkEndsTheOperation_data() {
    QTest::addColumn<int>("rowNumber");
    QTest::addColumn<QString>("prefix"); // what comes before the database's text
    // The mode is stored as an int, so the enum needs no metatype of its own; the test casts it
    // back.
    QTest::newRow("text only") << int(EndingSink::TextOnly) << QString();
    QTest::newRow("row number") << int(EndingSink::NameRow) << QStringLiteral("Строка 12: ");
    QTest::newRow("row number and key") << int(EndingSink::NamePlace) << QStringLiteral("строка 12, id=3: ");
}

void TestToolkit::endingSinkEndsTheOperation() {
    QFETCH(int, rowNumber);
    QFETCH(QString, prefix);
    EndingSink sink(static_cast<EndingSink::RowNumber>(rowNumber));
    try {
        TransactionScope tx(db_);
        BulkInsert out(db_, QStringLiteral("t_bulk"), BulkColumns, sink);
        // Row 3 of 5 is faulty, and the caller numbers rows from 10, so it is reported as row 9 +
        // 3 = 12 with the key id=3. A sink that ignored the given number would say 3.
        for (int n = 1; n <= 5; ++n)
            out.add(bulkRow(n, n == 3 ? Fault::Check : Fault::None), 9 + n, QStringLiteral("id=%1").arg(n));
        out.finish();
        tx.commit();
        QFAIL("the refused row did not end the operation");
    } catch (const DbError& e) {
        QVERIFY2(e.text().startsWith(prefix) && e.text().contains(refusalText(Fault::Check)),
                 qPrintable(e.text()));
        // The place may be named only once: after the expected prefix the database's own text must
        // follow. With an empty prefix this also proves that no row number is given.
        QVERIFY2(!e.text().mid(prefix.size()).startsWith(QStringLiteral("строка"), Qt::CaseInsensitive),
                 qPrintable(e.text()));
    }
    // Rows 1 and 2 were good, but they are rolled back together with the refused one.
    QCOMPARE(ids(other_, QStringLiteral("t_bulk")), QList<int>{});
    QVERIFY(!driverTransactionOpen(db_));
}

void TestToolkit::progressReportsEveryChange() {
    QStringList heard;
    // Each report is recorded as position/steps and status, so the list below checks both the
    // values and the number of calls.
    Progress progress([&](const Progress& p) {
        heard << QStringLiteral("%1/%2 %3").arg(p.position()).arg(p.steps()).arg(p.status());
    });
    progress.start(2);
    progress.step();
    progress.setStatus(QStringLiteral("Запись"));
    progress.step();
    // A step beyond the end still reports, but the position stays at 2 of 2.
    progress.step(); // never past the last step
    QCOMPARE(heard, (QStringList{"0/2 ", "1/2 ", "1/2 Запись", "2/2 Запись", "2/2 Запись"}));

    QVERIFY(!progress.cancelled());
    // Returns without throwing, since nobody has cancelled yet. cancel() does not interrupt
    // anything by itself: the running operation stops at its next checkCancelled().
    progress.checkCancelled();
    progress.cancel();
    QVERIFY(progress.cancelled());
    try {
        progress.checkCancelled();
        QFAIL("no Cancelled");
    } catch (const Cancelled& e) {
        QCOMPARE(e.text(), QStringLiteral("Операция прервана"));
    }
    // A new start forgets an earlier cancellation.
    progress.start(3);
    QVERIFY(!progress.cancelled());
}

void TestToolkit::refusedRowsSinkShowsTenAndCountsTheRest_data() {
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("told"); // the last box after tellUnshown(); empty when none
    QTest::newRow("none") << 0 << 0 << QString();
    QTest::newRow("three") << 3 << 3 << QString();
    QTest::newRow("ten") << 10 << 10 << QString();
    // Ten boxes are shown and 12 - 10 = 2 rows are only counted, so the summary names 2. With
    // exactly ten failures there is nothing left over and no summary.
    QTest::newRow("twelve") << 12 << 10 << QStringLiteral("Не записано еще строк: 2");
}

void TestToolkit::refusedRowsSinkShowsTenAndCountsTheRest() {
    QFETCH(int, failures);
    QFETCH(int, boxes);
    QFETCH(QString, told);
    ScriptedMessages messages;
    RefusedRowsSink sink;
    QStringList texts;
    for (int i = 1; i <= failures; ++i) {
        texts << QStringLiteral("violation of FOREIGN KEY constraint - row %1").arg(i);
        // The failure carries its text, row number and key, but the box must show the text alone.
        sink.rowFailed({texts.last(), i, QStringLiteral("kp=%1").arg(i)});
    }
    // Each box shows the database's text exactly, as it came.
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Plain), texts.mid(0, boxes));
    QCOMPARE(sink.shown(), boxes);
    // Rows past the tenth are counted without opening a box, and the count is available before
    // tellUnshown() is called.
    QCOMPARE(sink.unshown(), failures - boxes);
    sink.tellUnshown();
    QStringList expected = texts.mid(0, boxes);
    if (!told.isEmpty())
        expected << told;
    QCOMPARE(messages.texts(), expected);
    // Equal counts mean that every box was of the plain kind, the summary included.
    QCOMPARE(messages.shown.size(), messages.texts(ScriptedMessages::Kind::Plain).size());
}

// No GUI application is created: the message boxes are recorded by ScriptedMessages and not
// opened.
QTEST_GUILESS_MAIN(TestToolkit)
#include "test_toolkit.moc"
