// The reference books' rules in the engine, on a real database: the code proposed for a new row, the
// codes a new row may take, rows stored under 0 or below read and written like any other, a row gone
// meanwhile reported instead of "saved", a refused write leaving the book as it was; and the employees'
// list of one subdivision.
#include "support/TestDatabase.h"

#include "engine/core/Db.h"
#include "engine/refbooks/CodedBook.h"
#include "engine/refbooks/EmployeeList.h"

#include <QSqlRecord>
#include <QTest>

#include <algorithm>
#include <functional>
#include <limits>

namespace {
// The highest code an int can hold, 2147483647. No code above it can be proposed, yet a new row
// may still be stored under it, so the tests use it on both sides of that limit.
constexpr int Largest = std::numeric_limits<int>::max();

// The helpers here choose by the same test: "organizations" is one book and any other name means
// services. A misspelt book name in a data row would therefore run against services without an
// error.
const CodedBook& bookNamed(const QString& name) {
    return name == QLatin1String("organizations") ? CodedBook::organizations() : CodedBook::services();
}

// The values of a book's fields other than the code, and the name of its name field.
QVariantMap valuesOf(const QString& book, const QString& name) {
    // The code is left out of the map because insert() and update() take it as a separate
    // argument. The ksv of 5 differs from the 0 that store() writes.
    if (book == QLatin1String("organizations"))
        return {{QStringLiteral("nm"), name}, {QStringLiteral("ksv"), 5}};
    return {{QStringLiteral("nmkl"), name}, {QStringLiteral("kodkl"), QStringLiteral("900")}};
}
// The name is in lower case because read() keys its map that way; codeField() comes in upper case,
// so a test lowers it before looking it up.
QString nameField(const QString& book) {
    return book == QLatin1String("organizations") ? QStringLiteral("nm") : QStringLiteral("nmkl");
}

// Stores a row as an earlier program or a hand edit may have, bypassing the book's rules.
void store(const QSqlDatabase& db, const QString& book, int code, const QString& name) {
    // Codes such as 0 or -5 can only be set up this way, since the book's own insert() refuses
    // them. A services row gets no kodkl here; a test that needs one sets it afterwards.
    runQuery(db,
             book == QLatin1String("organizations")
                 ? QStringLiteral("insert into sprorg (korg,nm,ksv) values(:c,:n,0)")
                 : QStringLiteral("insert into spruslz (usl,nmkl) values(:c,:n)"),
             {{"c", code}, {"n", name}});
}

// "code name" of every row, by code.
QStringList rows(const QSqlDatabase& db, const QString& book) {
    // Sorting by code in the query lets a test compare against a fixed list. Negative codes come
    // first: after an edit under -3 the result is "-3 Новая", then "2 Соседняя".
    QSqlQuery q = runQuery(db, book == QLatin1String("organizations")
                                   ? QStringLiteral("select korg,nm from sprorg order by korg")
                                   : QStringLiteral("select usl,nmkl from spruslz order by usl"));
    QStringList out;
    while (nextRow(q))
        out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    return out;
}

// The message of the KovError the action throws; empty when it throws none.
QString refusal(const std::function<void()>& action) {
    // Only KovError counts as a refusal. An exception of an unrelated type passes through and
    // fails the test instead of being read as an expected answer.
    try {
        action();
    } catch (const KovError& e) {
        // An error without text is given a placeholder, because callers take an empty string to
        // mean that nothing was thrown.
        return e.text().isEmpty() ? QStringLiteral("(no text)") : e.text();
    }
    return QString();
}

// Call this before adding other columns: each data row streams the book's name first, and QtTest
// matches values to columns by position.
void addBooks() {
    QTest::addColumn<QString>("book");
}
} // namespace

// Each test case builds its own TestDatabase, puts rows in with store() or plain SQL, calls
// CodedBook or EmployeeList, and then reads the result back. Cases that apply to both books take
// the book's name from the data table, so one test body serves organizations and services.
class TestRefbookRules : public QObject {
    Q_OBJECT
private slots:
    void nextCode_data();
    void nextCode();
    void codeOfANewRow_data();
    void codeOfANewRow();
    void rowsUnderZeroOrBelowAreEdited_data();
    void rowsUnderZeroOrBelowAreEdited();
    void rowGoneMeanwhile_data();
    void rowGoneMeanwhile();
    void refusedUpdateKeepsTheRow();
    void removeTakesOneRow();
    void listGivesCodeFirst_data();
    void listGivesCodeFirst();
    void employeesOfOneSubdivision();
    void rowOfTheTree();
};

void TestRefbookRules::nextCode_data() {
    addBooks();
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("proposed"); // 0: nothing proposed
    for (const char* book : {"organizations", "services"}) {
        const QString b = QString::fromLatin1(book);
        QTest::addRow("%s, empty", book) << b << QList<int>{} << 1;
        // The proposal is one above the highest stored code: 3 and 17 give 18, and the gap from 4
        // to 16 is not filled.
        QTest::addRow("%s, gaps", book) << b << QList<int>{3, 17} << 18;
        // A code the save would refuse is never proposed.
        QTest::addRow("%s, only codes below 1", book) << b << QList<int>{-5, 0} << 1;
        // With the largest code stored there is nothing above it, and the book does not fall back
        // to a free lower code such as 8.
        QTest::addRow("%s, largest taken", book) << b << QList<int>{7, Largest} << 0;
        // The last case that still has a proposal: 2147483646 is stored, so 2147483647 is offered.
        QTest::addRow("%s, one below the largest", book) << b << QList<int>{Largest - 1} << Largest;
    }
}

void TestRefbookRules::nextCode() {
    QFETCH(QString, book);
    QFETCH(QList<int>, stored);
    QFETCH(int, proposed);
    TestDatabase tdb;
    const QSqlDatabase db = tdb.user();
    for (int code : stored)
        store(db, book, code, QStringLiteral("Есть"));
    // A missing proposal is turned into 0. That cannot be confused with a real one, because
    // proposed codes start at 1.
    QCOMPARE(bookNamed(book).nextCode(db).value_or(0), proposed);
}

void TestRefbookRules::codeOfANewRow_data() {
    addBooks();
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("refused"); // by the book's rule or by the database
    QTest::addColumn<QStringList>("after");
    // Every refused case expects exactly this list, so a refusal must neither add a row nor change
    // the one under 4.
    const QStringList before{QStringLiteral("4 Есть")};
    for (const char* book : {"organizations", "services"}) {
        const QString b = QString::fromLatin1(book);
        QTest::addRow("%s, 0", book) << b << 0 << true << before;
        QTest::addRow("%s, -1", book) << b << -1 << true << before;
        QTest::addRow("%s, taken", book) << b << 4 << true << before;
        // 1 is the lowest code a new row may take; it sorts ahead of the row already stored under
        // 4.
        QTest::addRow("%s, 1", book) << b << 1 << false << QStringList{"1 Новая", "4 Есть"};
        QTest::addRow("%s, largest", book)
            << b << Largest << false << QStringList{"4 Есть", QStringLiteral("%1 Новая").arg(Largest)};
    }
}

void TestRefbookRules::codeOfANewRow() {
    QFETCH(QString, book);
    QFETCH(int, code);
    QFETCH(bool, refused);
    QFETCH(QStringList, after);
    TestDatabase tdb;
    const QSqlDatabase db = tdb.user();
    store(db, book, 4, QStringLiteral("Есть"));
    const QString why =
        refusal([&] { bookNamed(book).insert(db, code, valuesOf(book, QStringLiteral("Новая"))); });
    QCOMPARE(!why.isEmpty(), refused);
    // The wording is checked only for codes below 1, where the book's own rule answers. For a
    // taken code it is enough that some refusal comes.
    if (code < 1)
        QCOMPARE(why, QStringLiteral("Код должен быть больше нуля"));
    QCOMPARE(rows(db, book), after);
    // Checked after saved and refused inserts alike: neither may leave a transaction open on the
    // connection.
    QVERIFY(!TransactionScope::isOpen(db));
}

void TestRefbookRules::rowsUnderZeroOrBelowAreEdited_data() {
    addBooks();
    QTest::addColumn<int>("code");
    for (const char* book : {"organizations", "services"})
        for (int code : {0, -3})
            QTest::addRow("%s, %d", book, code) << QString::fromLatin1(book) << code;
}

// The rule that a code must be above zero holds for new rows only. For a stored row, read(),
// update() and remove() take the code as a plain key, so 0 and -3 work like 2.
void TestRefbookRules::rowsUnderZeroOrBelowAreEdited() {
    QFETCH(QString, book);
    QFETCH(int, code);
    TestDatabase tdb;
    const QSqlDatabase db = tdb.user();
    store(db, book, code, QStringLiteral("Старая"));
    // The neighbouring row shows that update() and remove() touch only the row whose code they are
    // given.
    store(db, book, 2, QStringLiteral("Соседняя"));
    const CodedBook& b = bookNamed(book);
    const QVariantMap read = b.read(db, code);
    QCOMPARE(read.value(b.codeField().toLower()).toInt(), code);
    QCOMPARE(read.value(nameField(book)).toString(), QStringLiteral("Старая"));

    b.update(db, code, valuesOf(book, QStringLiteral("Новая")));
    QCOMPARE(rows(db, book), (QStringList{QStringLiteral("%1 Новая").arg(code), "2 Соседняя"}));
    b.remove(db, code);
    QCOMPARE(rows(db, book), QStringList{"2 Соседняя"});
}

void TestRefbookRules::rowGoneMeanwhile_data() {
    addBooks();
    QTest::newRow("organizations") << "organizations";
    QTest::newRow("services") << "services";
}

// Both books start empty, so code 9 stands for a row that was deleted after someone had opened it.
void TestRefbookRules::rowGoneMeanwhile() {
    QFETCH(QString, book);
    TestDatabase tdb;
    const QSqlDatabase db = tdb.user();
    const CodedBook& b = bookNamed(book);
    QVERIFY(refusal([&] { b.read(db, 9); }).contains(QStringLiteral("удалили на другом рабочем месте")));
    // An update of a row another workstation deleted neither "saves" nor brings the row back.
    QCOMPARE(refusal([&] { b.update(db, 9, valuesOf(book, QStringLiteral("Новая"))); }),
             QStringLiteral("Запись не сохранена: её удалили на другом рабочем месте"));
    // An update that fell back to inserting the missing row would show up here as "9 Новая".
    QVERIFY(rows(db, book).isEmpty());
    QVERIFY(!TransactionScope::isOpen(db));
}

void TestRefbookRules::refusedUpdateKeepsTheRow() {
    TestDatabase tdb;
    const QSqlDatabase db = tdb.user();
    store(db, QStringLiteral("services"), 1, QStringLiteral("Концерты"));
    runQuery(db, QStringLiteral("update spruslz set kodkl='900' where usl=1"));
    // The new name is acceptable and only the 31-character kodkl is refused. Reading both fields
    // back therefore shows that the update applies as a whole or not at all.
    const QVariantMap tooLong{{QStringLiteral("nmkl"), QStringLiteral("Другое")},
                              {QStringLiteral("kodkl"), QString(31, QLatin1Char('9'))}};
    QVERIFY(!refusal([&] { CodedBook::services().update(db, 1, tooLong); }).isEmpty());
    const QVariantMap kept = CodedBook::services().read(db, 1);
    QCOMPARE(kept.value(QStringLiteral("nmkl")).toString(), QStringLiteral("Концерты"));
    QCOMPARE(kept.value(QStringLiteral("kodkl")).toString(), QStringLiteral("900"));
}

void TestRefbookRules::removeTakesOneRow() {
    TestDatabase tdb;
    const QSqlDatabase db = tdb.user();
    for (int code : {1, 2, 3})
        store(db, QStringLiteral("organizations"), code, QStringLiteral("Орг %1").arg(code));
    CodedBook::organizations().remove(db, 2);
    QCOMPARE(rows(db, QStringLiteral("organizations")), (QStringList{"1 Орг 1", "3 Орг 3"}));
}

void TestRefbookRules::listGivesCodeFirst_data() {
    addBooks();
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("organizations") << "organizations" << QStringList{"KORG", "NM"};
    QTest::newRow("services") << "services" << QStringList{"USL", "NMKL", "KODKL"};
}

void TestRefbookRules::listGivesCodeFirst() {
    QFETCH(QString, book);
    QFETCH(QStringList, fields);
    TestDatabase tdb;
    const QSqlDatabase db = tdb.user();
    store(db, book, -2, QStringLiteral("Под минусом"));
    store(db, book, 5, QStringLiteral("Пятая"));
    const CodedBook& b = bookNamed(book);
    QCOMPARE(b.codeField(), fields.first());
    QSqlQuery q = runQuery(db, b.listSql());
    QStringList names;
    // The names are taken from the query itself, so an extra, missing or misplaced column fails
    // the comparison. Letter case is evened out first.
    for (int i = 0; i < q.record().count(); ++i)
        names << q.record().fieldName(i).toUpper();
    QCOMPARE(names, fields);
    QList<int> codes;
    while (nextRow(q))
        codes << q.value(b.codeField()).toInt();
    // Sorted here so that the test does not depend on the order of listSql(). What it requires is
    // that the row under -2 is listed too.
    std::sort(codes.begin(), codes.end());
    QCOMPARE(codes, (QList<int>{-2, 5}));
}

void TestRefbookRules::employeesOfOneSubdivision() {
    TestDatabase tdb;
    const QSqlDatabase db = tdb.user();
    // Subdivision 10 holds subdivision 11; 10 and 11 each have employees; an employee's tn is not 0.
    const QList<QVariantList> staff{{10, 0, 0, "Отдел"},    {11, 10, 0, "Сектор"},  {20, 10, 7, "Яковлев"},
                                    {21, 10, 3, "Андреев"}, {22, 11, 5, "Борисов"}, {23, 10, 0, "Группа"}};
    for (const QVariantList& r : staff)
        runQuery(db, QStringLiteral("insert into otzkpn (kp,owner,tn,sname,fname) values(:kp,:o,:tn,:s,:f)"),
                 {{"kp", r[0]}, {"o", r[1]}, {"tn", r[2]}, {"s", r[3]}, {"f", r[3].toString() + " полное"}});
    // Each entry is "employee/owning subdivision", so one comparison checks the rows chosen, their
    // order and the owner's name joined to them. For owner 10, rows 11 and 23 drop out because
    // their tn is 0, and row 22 because its owner is 11.
    const auto list = [&](const QVariant& owner) {
        QSqlQuery q = runQuery(db, EmployeeList::OfSubdivisionSql, {{"owner", owner}});
        QStringList out;
        while (nextRow(q))
            out << q.value(QStringLiteral("SNAME")).toString() + QLatin1Char('/') +
                       q.value(QStringLiteral("SNAMEOW")).toString();
        return out;
    };
    // Employees only, not the subdivisions under it nor their employees, by name.
    QCOMPARE(list(10), (QStringList{"Андреев/Отдел", "Яковлев/Отдел"}));
    QCOMPARE(list(11), QStringList{"Борисов/Сектор"});
    // A null owner, bound as an int, gives an empty list, not the employees of all subdivisions.
    QVERIFY(list(QVariant(QMetaType(QMetaType::Int))).isEmpty());
}

void TestRefbookRules::rowOfTheTree() {
    TestDatabase tdb;
    const QSqlDatabase db = tdb.user();
    runQuery(db,
             QStringLiteral("insert into otzkpn (kp,owner,tn,sname,fname) values(11,10,0,'Сектор','Сектор "
                            "учета')"));
    // Unlike the employees' list, row() also finds a subdivision, here one with tn 0. For a kp
    // that is not stored it returns an empty optional.
    const std::optional<EmployeeList::Row> row = EmployeeList::row(db, 11);
    QVERIFY(row);
    QCOMPARE(row->kp, 11);
    QCOMPARE(row->owner, 10);
    QCOMPARE(row->sname, QStringLiteral("Сектор"));
    QCOMPARE(row->fname, QStringLiteral("Сектор учета"));
    QVERIFY(!EmployeeList::row(db, 12));
}

// These tests use only engine classes, so they run without a GUI application object.
QTEST_GUILESS_MAIN(TestRefbookRules)
#include "test_refbook_rules.moc"
