// The models and bases the data-entry windows build on: the tree of keyed rows (subdivisions), the
// grid of rows edited in place (hours) with its number editor, opening a parameterised query into a
// grid, and the list window whose query takes parameters and whose grid sits beside a tree.
#include "support/ScriptedMessages.h"
#include "support/SessionFixture.h"

#include "engine/core/Db.h"
#include "windows/forms/EditableTableModel.h"
#include "windows/forms/KeyTreeModel.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/NumberDelegate.h"
#include "windows/forms/QueryGrid.h"
#include "windows/forms/Uabstrspr.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

using TreeRows = QList<KeyTreeModel::Row>;
// Registers the list of rows with the meta-type system, which QTest::addColumn and QFETCH need to
// carry the "rows" column of tree_data through a QVariant.
Q_DECLARE_METATYPE(TreeRows)

namespace {
// The tree as text: "name(child,child),name".
QString shape(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    // Works depth-first over column 0 and calls itself for the children of each row. A leaf
    // returns an empty string for what is below it and so gets no brackets: А with the one child Б
    // gives "А(Б)". The recursion goes as deep as the tree does.
    QStringList parts;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        const QString below = shape(model, i);
        parts << i.data().toString() +
                     (below.isEmpty() ? QString() : QLatin1Char('(') + below + QLatin1Char(')'));
    }
    return parts.join(QLatin1Char(','));
}

// Adds the rows directly under parent to the counts of their subtrees; a leaf adds 0. The tree
// test compares the sum with the number of distinct keys, which shows a row lost or placed twice.
int nodeCount(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    int n = model.rowCount(parent);
    for (int r = 0; r < model.rowCount(parent); ++r)
        n += nodeCount(model, model.index(r, 0, parent));
    return n;
}

// A parent key of 0 matches no row in the test data, so such a row stands at the top level.
KeyTreeModel::Row row(int key, int parentKey, const QString& name) {
    return {key, parentKey, name};
}

// A null that still has a type: isNull() is true while the variant says Int. Bound to :owner it
// makes "owner = null", which is not true for any row.
const QVariant NullInt = QVariant(QMetaType(QMetaType::Int));

// The hours grid's columns: the service code and name are read-only, the hours are typed.
QList<EditableTableModel::Column> hoursColumns() {
    // The third value marks a column as editable; the first two columns leave it out, and
    // editsAreAnnouncedOnce checks that their flags lack ItemIsEditable. The field names also
    // serve for lookup by name and for reading a query.
    return {{QStringLiteral("USL1"), QStringLiteral("Код услуги")},
            {QStringLiteral("NM"), QStringLiteral("Название")},
            {QStringLiteral("HOURSD"), QStringLiteral("Часы"), true}};
}

// A null double is kept apart from 0.0: clearing a cell that holds it counts as a change, while
// opening and leaving that cell does not.
const QVariant NoHours = QVariant(QMetaType(QMetaType::Double));

// A list of employees of one subdivision (the query takes the subdivision as :owner) with a tree in
// front of its grid, as the employees window has it.
class EmployeesList : public TfmAbstrSpr {
    Q_OBJECT
public:
    // The list is set up first, then its grid is taken out and put in the splitter. The tree is
    // created without a parent; adding it to the splitter gives it an owner.
    EmployeesList() : tree(new QTreeView), splitter(new QSplitter(this)) {
        ListSetup setup;
        setup.mainSql = QStringLiteral(
            "select kp,owner,tn,sname from otzkpn where tn<>0 and owner=:owner order by sname");
        // The captions follow the order of the select's columns: kp, owner, tn, sname. Changing
        // the select means changing them and the column number 3 that names() and the tests use
        // for sname.
        setup.keyField = QStringLiteral("KP");
        setup.captions = {QString(), QString(), QStringLiteral("ТН"), QStringLiteral("Ф И О")};
        setupList(setup);
        setQueryParam(QStringLiteral("owner"), NullInt); // no subdivision chosen yet: no rows
        // The order of the two addWidget calls sets the places: tree at 0, grid at 1. Adding the
        // grid also makes the splitter its parent, and the test checks both.
        splitter->addWidget(tree);
        splitter->addWidget(takeGrid());
        layoutMain()->addWidget(splitter, 1);
    }
    QTreeView* tree;
    QSplitter* splitter;
    // Counts the calls of acAddExecute, so a test can tell that the Add action reached this class.
    int adds = 0;
    using TfmAbstr::layoutMain;

protected:
    // Copies the key and surname of the current row into the caller's parameters. This is how a
    // double click on a row in a picking list ends up as Key1 and Text1 in the TListParams given
    // to setListParams.
    void fillParams(TListParams& params) const override {
        params.Key1 = currentValue(QStringLiteral("KP")).toInt();
        params.Text1 = currentValue(QStringLiteral("SNAME")).toString();
    }
    // The employees window's Add does nothing of the list's own.
    void acAddExecute() override { ++adds; }
};

// Inserts through the session's connection, so the callers construct a SessionFixture first. A row
// with tn 0 stands for a subdivision here: the condition tn<>0 in the list's query leaves it out.
void addKpn(int kp, int owner, int tn, const QString& name) {
    runQuery(dm->conn(),
             QStringLiteral("insert into otzkpn (kp,owner,tn,sname) values(:kp,:owner,:tn,:sname)"),
             {{"kp", kp}, {"owner", owner}, {"tn", tn}, {"sname", name}});
}

// Reads sname, column 3 of the select, in the order the grid shows it, so a comparison with the
// result checks the sorting too.
QStringList names(const TfmAbstrSpr& list) {
    QStringList shown;
    for (int r = 0; r < list.rowCount(); ++r)
        shown << list.grid()->model()->index(r, 3).data().toString();
    return shown;
}
} // namespace

class TestModels : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after each test function, and for a data-driven one
    // around each data row.
    void init();
    void cleanup();

    void tree_data();
    void tree();

    void entries_data();
    void entries();
    void editsAreAnnouncedOnce();
    void editorTypesIntoTheModel();
    void rowsReadFromQueryByFieldName();

    void queryGridOpensWithParameters();
    void queryGridFailures_data();
    void queryGridFailures();

    void listRebindsItsParameter();
    void listGridBesideATreeKeepsConventions();
};

// The Russian locale gives the decimal comma that the editor tests expect, as in "12,50", whatever
// the locale of the machine.
void TestModels::init() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

// The default locale is global to the process, and entries() changes it for each row, so it is put
// back here even when a test ends early on a failed check.
void TestModels::cleanup() {
    QLocale::setDefault(QLocale::c());
}

void TestModels::tree_data() {
    QTest::addColumn<TreeRows>("rows");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << TreeRows{} << QString();
    QTest::newRow("one node") << TreeRows{row(1, 0, "А")} << "А";
    // The rows come in name order, so one owner's subdivisions may lie apart; a child may come before
    // its parent.
    QTest::newRow("children in row order")
        << TreeRows{row(1, 0, "Аппарат"),      row(2, 0, "Филиал"), row(30, 10, "Группа"),
                    row(10, 1, "Бухгалтерия"), row(20, 2, "Касса"), row(11, 1, "Отдел кадров")}
        << "Аппарат(Бухгалтерия(Группа),Отдел кадров),Филиал(Касса)";
    // Key k has the parent k-1 and key 1 has the parent 0, so the rows form one branch 5000 levels
    // deep. With the deepest row first, each child arrives before its parent.
    TreeRows chain;
    QString nested;
    const int depth = 5000;
    for (int k = depth; k >= 1; --k) // deepest first
        chain << row(k, k - 1, QString::number(k));
    // Builds the expected text from the inside out: "5000", then "4999(5000)", until key 1
    // encloses everything.
    for (int k = depth; k >= 1; --k)
        nested = QString::number(k) +
                 (nested.isEmpty() ? QString() : QLatin1Char('(') + nested + QLatin1Char(')'));
    QTest::newRow("deep chain") << chain << nested;
    // Key 99 is not among the rows, so row 5 becomes a top node and keeps its child 6. It stands
    // before А because its row comes first.
    QTest::newRow("orphan goes to the top, in row order")
        << TreeRows{row(5, 99, "Сирота"), row(1, 0, "А"), row(6, 5, "Под сиротой")}
        << "Сирота(Под сиротой),А";
    // Б and В are each other's parent, so neither hangs from a top row. Following the parents from
    // Б gives Б, В, Б: Б is met twice and becomes the top node, with В under it and Г under В.
    QTest::newRow("cycle broken where its first row leads")
        << TreeRows{row(1, 0, "А"), row(2, 3, "Б"), row(3, 2, "В"), row(4, 3, "Г")} << "А,Б(В(Г))";
    // The first row without a way to the top is now Г, which is not on the cycle itself. Its
    // parents run Г, В, Б, В, so В is the first met twice and goes to the top, with Г and Б below
    // it in row order.
    QTest::newRow("row hanging on a cycle stays under it")
        << TreeRows{row(1, 0, "А"), row(4, 3, "Г"), row(2, 3, "Б"), row(3, 2, "В")} << "А,В(Г,Б)";
    QTest::newRow("nothing but a cycle") << TreeRows{row(1, 2, "А"), row(2, 1, "Б")} << "А(Б)";
    // A row that is its own parent is a cycle of length one. Unlike an orphan it does not keep its
    // place in row order: С comes before А in the rows but after it at the top level.
    QTest::newRow("self-parent") << TreeRows{row(7, 7, "С"), row(8, 7, "Т"), row(1, 0, "А")} << "А,С(Т)";
    // The first row with a key wins: А2 is dropped, and the child Б hangs under А.
    QTest::newRow("repeated key taken once")
        << TreeRows{row(1, 0, "А"), row(1, 0, "А2"), row(2, 1, "Б")} << "А(Б)";
}

void TestModels::tree() {
    QFETCH(TreeRows, rows);
    QFETCH(QString, expected);
    KeyTreeModel model;
    // The tester listens to the model's signals and checks its structure after each change, so
    // both setRows calls below are covered.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Fills the model with another tree first, so that the second setRows has something to
    // replace. The keys lie far above the highest key in the data, 5000, and cannot be mistaken
    // for new ones.
    model.setRows({row(900000, 0, "старое дерево"), row(900001, 900000, "лист")});
    model.setRows(rows);

    QCOMPARE(shape(model), expected);
    QSet<int> keys;
    for (const auto& r : rows)
        keys.insert(r.key);
    // Repeated keys count once, and rows on a cycle or without a parent must still be present.
    QCOMPARE(nodeCount(model), int(keys.size()));
    for (int key : keys) {
        // Goes from key to index and back again. Rebuilding the index from its row and parent must
        // give the same index, which ties parent() to index().
        const QModelIndex at = model.indexOfKey(key);
        QVERIFY2(at.isValid(), qPrintable(QString::number(key)));
        QCOMPARE(model.key(at), key);
        QCOMPARE(at.data(KeyTreeModel::KeyRole).toInt(), key);
        QCOMPARE(model.index(at.row(), 0, at.parent()), at);
    }
    QVERIFY(!model.indexOfKey(900000).isValid()); // the tree before is gone
    // An invalid index, as a view without a current node has, gives the key 0.
    QCOMPARE(model.key({}), 0);
}

void TestModels::entries_data() {
    // Each refused entry expects 3.0 as the stored value, because entries() puts 3.0 in the cell
    // beforehand.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QVariant>("entry");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("stored");

    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("decimal comma") << ru << QVariant("12,5") << true << 12.5;
    QTest::newRow("decimal point under a Russian locale") << ru << QVariant("12.5") << true << 12.5;
    QTest::newRow("decimal comma under an English locale") << en << QVariant("12,5") << true << 12.5;
    QTest::newRow("spaces around") << ru << QVariant(" 8 ") << true << 8.0;
    QTest::newRow("two decimals") << ru << QVariant("0,05") << true << 0.05;
    // Three digits after the comma are accepted here because the last ones are zeros: the limit of
    // two decimals applies to the value, so "12,500" passes and "1,234" does not.
    QTest::newRow("trailing zeros") << ru << QVariant("12,500") << true << 12.5;
    QTest::newRow("no integer part") << ru << QVariant(",5") << true << 0.5;
    QTest::newRow("emptied cell") << ru << QVariant("") << true << 0.0;
    QTest::newRow("null") << ru << QVariant() << true << 0.0;
    QTest::newRow("zero") << ru << QVariant("0") << true << 0.0;
    QTest::newRow("number") << ru << QVariant(7.25) << true << 7.25;
    QTest::newRow("whole number") << ru << QVariant(168) << true << 168.0;
    QTest::newRow("negative text") << ru << QVariant("-1") << false << 3.0;
    QTest::newRow("negative number") << ru << QVariant(-0.5) << false << 3.0;
    QTest::newRow("letters") << ru << QVariant("восемь") << false << 3.0;
    QTest::newRow("three decimals") << ru << QVariant("1,234") << false << 3.0;
    QTest::newRow("three decimals, number") << ru << QVariant(0.125) << false << 3.0;
    QTest::newRow("group separator") << ru << QVariant("1 234") << false << 3.0;
    // A plain conversion to double would read this as 1000; the grid takes digits and one
    // separator.
    QTest::newRow("exponent") << en << QVariant("1e3") << false << 3.0;
    QTest::newRow("two separators") << ru << QVariant("1,2,3") << false << 3.0;
    // NaN compares false with everything, so a test for "less than 0" alone would let it through.
    QTest::newRow("not a number") << ru << QVariant(std::numeric_limits<double>::quiet_NaN()) << false << 3.0;
}

void TestModels::entries() {
    QFETCH(QLocale, locale);
    QFETCH(QVariant, entry);
    QFETCH(bool, accepted);
    QFETCH(double, stored);
    // Replaces the Russian default from init before the model handles the entry.
    QLocale::setDefault(locale);
    EditableTableModel model(hoursColumns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows({{5, QStringLiteral("Концерты"), 3.0}});
    QSignalSpy committed(&model, &EditableTableModel::valueCommitted);
    QSignalSpy refused(&model, &EditableTableModel::entryRefused);

    QCOMPARE(model.setData(model.index(0, 2), entry), accepted);
    QCOMPARE(model.value(0, 2).toDouble(), stored);
    // Each entry leads to one signal, either the commit or the refusal. This holds because no
    // accepted entry in the data equals the 3.0 already in the cell; an equal one would be
    // accepted without a commit.
    QCOMPARE(committed.size(), accepted ? 1 : 0);
    QCOMPARE(refused.size(), accepted ? 0 : 1);
    // The signal's third argument is the converted number and not the typed text: "12,5" arrives
    // as 12.5.
    if (accepted)
        QCOMPARE(committed[0][2].toDouble(), stored);
}

void TestModels::editsAreAnnouncedOnce() {
    EditableTableModel model(hoursColumns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows({{5, QStringLiteral("Концерты"), 8.0}, {100, QString(), NoHours}});
    QSignalSpy committed(&model, &EditableTableModel::valueCommitted);

    // Key and name are not typed into.
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    // The refusal must come from setData as well as from the flags, since code can call setData
    // without going through a view.
    QVERIFY(!model.setData(model.index(0, 0), 7));
    QCOMPARE(model.value(0, 0).toInt(), 5);

    QVERIFY(model.setData(model.index(0, 2), QStringLiteral("8,00"))); // the same hours: nothing to write
    QCOMPARE(committed.size(), 0);
    // The column is named HOURSD, so finding it as "hoursd" shows that lookup by name ignores
    // case.
    QVERIFY(model.value(1, QStringLiteral("hoursd")).isNull());
    QVERIFY(model.setData(model.index(1, 2), QString())); // clearing a cell without hours writes 0
    QCOMPARE(committed.size(), 1);
    // The arguments of the signal are row, column and value.
    QCOMPARE(committed[0][0].toInt(), 1);
    QCOMPARE(committed[0][1].toInt(), 2);
    QCOMPARE(committed[0][2].toDouble(), 0.0);
    QCOMPARE(model.value(1, QStringLiteral("USL1")).toInt(), 100);

    QVERIFY(model.setData(model.index(0, 2), 7.5));
    QCOMPARE(committed.size(), 2);
    QCOMPARE(model.data(model.index(0, 2)).toDouble(), 7.5);

    // Clearing removes the rows but keeps the columns, so an empty grid still has its headings.
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Часы"));
}

void TestModels::editorTypesIntoTheModel() {
    EditableTableModel model(hoursColumns());
    model.setRows({{5, QStringLiteral("Концерты"), 3.0}, {100, QString(), NoHours}});
    QSignalSpy committed(&model, &EditableTableModel::valueCommitted);
    KovGrid grid;
    grid.setModel(&model);
    // The delegate works with two decimals and has the grid as its parent, which deletes it.
    grid.setItemDelegateForColumn(2, new NumberDelegate(2, &grid));
    grid.setEditableInPlace(true);
    grid.resize(500, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // The editor starts from the value in the locale's form and lets through no sign and no third decimal.
    const QModelIndex hours = model.index(0, 2);
    grid.setCurrentIndex(hours);
    grid.edit(hours);
    // indexWidget gives the editor open on a cell, or null when there is none; the checks below
    // use it both ways.
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(hours));
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("3"));
    editor->selectAll();
    // The minus sign and the last 5 are dropped as they are typed, which leaves "12,50" of
    // "-12,505".
    QTest::keyClicks(editor, QStringLiteral("-12,505"));
    QCOMPARE(editor->text(), QStringLiteral("12,50"));
    QTest::keyClick(editor, Qt::Key_Return); // the delegate commits and closes the editor when queued
    // The editor closes through the event loop, so the test has to wait before it looks at the
    // cell.
    QTRY_VERIFY(!grid.indexWidget(hours));
    QCOMPARE(model.value(0, 2).toDouble(), 12.5);
    QCOMPARE(committed.size(), 1);
    QCOMPARE(NumberDelegate::format(model.value(0, 2), 2), QStringLiteral("12,50"));

    // Opening a cell without hours and leaving it writes nothing.
    const QModelIndex empty = model.index(1, 2);
    grid.setCurrentIndex(empty);
    grid.edit(empty);
    editor = qobject_cast<QLineEdit*>(grid.indexWidget(empty));
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString());
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!grid.indexWidget(empty));
    // The null has to survive: a 0 here would be a commit for a cell the user merely passed
    // through.
    QVERIFY(model.value(1, 2).isNull());
    QCOMPARE(committed.size(), 1);

    // Typing on the current cell opens its editor with what was typed.
    QTest::keyClick(&grid, Qt::Key_7);
    editor = qobject_cast<QLineEdit*>(grid.indexWidget(empty));
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral(".5"));
    QCOMPARE(editor->text(), QStringLiteral("7.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!grid.indexWidget(empty));
    QCOMPARE(model.value(1, 2).toDouble(), 7.5);
    QCOMPARE(committed.size(), 2);

    // The service code does not open an editor.
    const QModelIndex code = model.index(1, 0);
    grid.setCurrentIndex(code);
    QTest::keyClick(&grid, Qt::Key_9);
    QVERIFY(!grid.indexWidget(code));
    QCOMPARE(model.value(1, 0).toInt(), 100);
}

void TestModels::rowsReadFromQueryByFieldName() {
    SessionFixture session;
    EditableTableModel model(hoursColumns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The query returns nm, hoursd, usl1 while the model has USL1, NM, HOURSD, so the values land
    // in the right cells only if they are matched by field name. The cast gives the null a type.
    QSqlQuery query =
        QueryGrid::run(dm->conn(), QStringLiteral("select cast('Кино' as varchar(20)) as nm, cast(null as "
                                                  "double precision) as hoursd, 5 as usl1 from "
                                                  "rdb$database union all select 'Клубы', 4.5, 7 from "
                                                  "rdb$database"));
    model.readQuery(query);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.value(0, 0).toInt(), 5);
    QCOMPARE(model.value(0, 1).toString(), QStringLiteral("Кино"));
    QVERIFY(model.value(0, 2).isNull());
    QCOMPARE(model.value(1, QStringLiteral("HOURSD")).toDouble(), 4.5);

    // This query has no hoursd field. The exception has to come before the rows are replaced, so
    // the two rows read earlier remain.
    QSqlQuery lacking =
        QueryGrid::run(dm->conn(), QStringLiteral("select 5 as usl1, 'x' as nm from rdb$database"));
    QVERIFY_THROWS_EXCEPTION(KovError, model.readQuery(lacking));
    QCOMPARE(model.rowCount(), 2); // the rows shown stay
}

void TestModels::queryGridOpensWithParameters() {
    SessionFixture session;
    // More rows than a query model reads at a time: all are fetched.
    for (int kp = 1; kp <= 300; ++kp)
        addKpn(kp, kp % 2 ? 10 : 20, kp, QStringLiteral("Сотрудник %1").arg(kp, 3, 10, QLatin1Char('0')));
    QSqlQueryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QString sql =
        QStringLiteral("select kp,sname from otzkpn where owner=:owner and tn>=:tn order by kp");
    // Parameter names are accepted with and without the leading colon. Owner 10 has the odd
    // numbers, so the last of its 150 rows, at index 149, is 299.
    QueryGrid::open(&model, dm->conn(), sql, {{QStringLiteral("owner"), 10}, {QStringLiteral(":tn"), 1}},
                    {QString(), QStringLiteral("Ф И О")});
    QCOMPARE(model.rowCount(), 150);
    QVERIFY(!model.canFetchMore());
    QCOMPARE(model.index(149, 0).data().toInt(), 299);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString());
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Ф И О"));
    // A query model jumps to rows in any order, which a forward-only query does not allow.
    QVERIFY(!model.query().isForwardOnly());

    // Opening again with other values re-reads; null matches nothing.
    QueryGrid::open(&model, dm->conn(), sql, {{QStringLiteral("owner"), 20}, {QStringLiteral("tn"), 291}});
    QCOMPARE(model.rowCount(), 5);
    QueryGrid::open(&model, dm->conn(), sql, {{QStringLiteral("owner"), NullInt}, {QStringLiteral("tn"), 0}});
    QCOMPARE(model.rowCount(), 0);

    QueryGrid::open(&model, dm->conn(), sql, {{QStringLiteral("owner"), 20}, {QStringLiteral("tn"), 0}});
    QCOMPARE(model.rowCount(), 150);
    // Closing takes the columns away too, unlike EditableTableModel::clear, which keeps them.
    QueryGrid::close(&model);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
}

void TestModels::queryGridFailures_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("message");
    const QString byOwner = QStringLiteral("select kp from otzkpn where owner=:owner");
    QTest::newRow("unknown table") << QStringLiteral("select * from no_such_table") << QVariantMap{}
                                   << QStringLiteral("NO_SUCH_TABLE");
    QTest::newRow("misspelt parameter")
        << byOwner << QVariantMap{{QStringLiteral("ownr"), 1}} << QStringLiteral(":ownr");
    // Parameter names are matched with regard to case, although SQL itself ignores it in field
    // names.
    QTest::newRow("parameter in other case")
        << byOwner << QVariantMap{{QStringLiteral("OWNER"), 1}} << QStringLiteral(":OWNER");
    // ":owner" occurs inside ":owner2", so a plain text search would accept it; the whole name has
    // to match.
    QTest::newRow("parameter that only begins a name")
        << QStringLiteral("select kp from otzkpn where owner=:owner2")
        << QVariantMap{{QStringLiteral("owner"), 1}} << QStringLiteral(":owner");
}

void TestModels::queryGridFailures() {
    QFETCH(QString, sql);
    QFETCH(QVariantMap, params);
    QFETCH(QString, message);
    SessionFixture session;
    addKpn(1, 10, 1, QStringLiteral("Иванов"));
    QSqlQueryModel model;
    // Fills the model with one row and its captions, so that the failing open below has something
    // it must leave alone.
    QueryGrid::open(&model, dm->conn(), QStringLiteral("select kp,sname from otzkpn"), {},
                    {QStringLiteral("Код"), QStringLiteral("Имя")});
    try {
        QueryGrid::open(&model, dm->conn(), sql, params, {QStringLiteral("другое")});
        QFAIL("no failure");
    } catch (const DbError& e) {
        QVERIFY2(e.text().contains(message, Qt::CaseInsensitive), qPrintable(e.text()));
    }
    // The grid still shows what it showed.
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Имя"));
}

void TestModels::listRebindsItsParameter() {
    SessionFixture session;
    // These two have tn 0 and are the subdivisions; the employees refer to them through owner.
    addKpn(10, 0, 0, QStringLiteral("Бухгалтерия"));
    addKpn(20, 0, 0, QStringLiteral("Клуб"));
    addKpn(101, 10, 1, QStringLiteral("Петрова"));
    addKpn(102, 10, 2, QStringLiteral("Иванов"));
    addKpn(201, 20, 3, QStringLiteral("Сидоров"));
    EmployeesList w;
    QAbstractItemModelTester tester(w.grid()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);

    w.loadData(); // no subdivision yet
    QVERIFY(w.isEmpty());
    w.setQueryParam(QStringLiteral(":owner"), 10);
    // The name was given with a colon but is stored without it, so ":owner" replaces the earlier
    // "owner" and does not add a second parameter.
    QCOMPARE(w.queryParams().keys(), QStringList{QStringLiteral("owner")});
    w.loadData();
    // Иванов was inserted after Петрова and comes first through "order by sname".
    QCOMPARE(names(w), (QStringList{QStringLiteral("Иванов"), QStringLiteral("Петрова")}));
    QCOMPARE(w.grid()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Ф И О"));
    w.setQueryParam(QStringLiteral("owner"), 20);
    w.loadData();
    QCOMPARE(names(w), QStringList{QStringLiteral("Сидоров")});
    // After a load the first row is current without any click.
    QCOMPARE(w.currentValue(QStringLiteral("KP")).toInt(), 201);
    w.setQueryParams({{QStringLiteral("owner"), 30}});
    w.loadData();
    QVERIFY(w.isEmpty());
}

void TestModels::listGridBesideATreeKeepsConventions() {
    SessionFixture session;
    ScriptedMessages messages;
    addKpn(101, 10, 1, QStringLiteral("Петрова"));
    addKpn(102, 10, 2, QStringLiteral("Иванов"));
    // The window keeps a pointer to this object and fills it when a row is chosen. It is declared
    // before the window, so it outlives it.
    TListParams picked;
    picked.Picking = true;
    EmployeesList w;
    w.setListParams(&picked);
    w.loadData();

    // The grid is in the splitter beside the tree, no longer straight in the main layout.
    QCOMPARE(w.grid()->parentWidget(), w.splitter);
    QCOMPARE(w.splitter->indexOf(w.grid()), 1);
    QCOMPARE(w.layoutMain()->indexOf(w.grid()), -1);

    // Row actions only with rows; Add is the window's own.
    for (CommonAction a : {CommonAction::Edit, CommonAction::Enter})
        QVERIFY(!w.action(a)->isEnabled());
    QVERIFY(!w.action(CommonAction::Del)->isEnabled()); // no delete statement here
    w.trigger(CommonAction::Add);
    QCOMPARE(w.adds, 1);
    w.setQueryParam(QStringLiteral("owner"), 10);
    w.loadData();
    for (CommonAction a : {CommonAction::Edit, CommonAction::Enter})
        QVERIFY(w.action(a)->isEnabled());
    // Owner 11 has no employees: the actions have to go off again when a reload empties the list,
    // as well as start disabled.
    w.setQueryParam(QStringLiteral("owner"), 11);
    w.loadData();
    QVERIFY(!w.action(CommonAction::Enter)->isEnabled());

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The grid has no rows, so there is nothing under the click. Picking must report that and
    // leave the window open.
    QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{Texts::NothingSelected});
    QVERIFY(w.isVisible());

    w.setQueryParam(QStringLiteral("owner"), 10);
    w.loadData();
    // Row 1 is Петрова, since Иванов sorts before her, so key 101 shows that the clicked row was
    // picked and not the first one.
    const QRect cell = w.grid()->visualRect(w.grid()->model()->index(1, 3));
    QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(picked.Key1, 101);
    QCOMPARE(picked.Text1, QStringLiteral("Петрова"));
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

// Creates a QApplication, which the windows and views in these tests need.
QTEST_MAIN(TestModels)
#include "test_models.moc"
