// The employees and subdivisions window: the subdivision tree (depth first, siblings by name, cycles and
// orphans placed once), the employees of the selected node, choosing an employee or a subdivision into the
// caller's record, and the main menu's item.
#include "support/ScriptedMessages.h"
#include "support/SessionFixture.h"

#include "engine/core/Db.h"
#include "engine/staff/SubdivisionTree.h"
#include "windows/core/Umain.h"
#include "windows/refbooks/Uspr02s.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

namespace {
const QString NothingSelected = QStringLiteral("Не выбрана ни одна запись!");

struct Person {
    int kp, owner, tn;
    const char* sname;
    const char* fname;
};

// Two top subdivisions; "Учреждение" (1) has two departments whose names sort apart ("Склад" of
// "Архив" falls between them) and a chain three levels deep below the first. 30 and 31 own each other,
// 32 owns itself, 40 names an owner that does not exist, 105 is an employee at the top.
const Person Fixture[] = {
    {1, 0, 0, "Учреждение", "Муниципальное учреждение"},
    {2, 0, 0, "Архив", "Архив учреждения"},
    {10, 1, 0, "Бухгалтерия", "Централизованная бухгалтерия"},
    {11, 1, 0, "Хозяйственный отдел", "Хозяйственный отдел"},
    {12, 10, 0, "Расчётная группа", "Группа расчётов с персоналом"},
    {13, 12, 0, "Касса  ", "Касса учреждения"},
    {20, 2, 0, "Склад", "Склад архива"},
    {30, 31, 0, "Цикл А", "Цикл А полностью"},
    {31, 30, 0, "Цикл Б", "Цикл Б полностью"},
    {32, 32, 0, "Сам себе", "Сам себе владелец"},
    {40, 99, 0, "Сирота", "Подразделение без владельца"},
    {100, 10, 5, "Иванов И.И.", "Иванов Иван Иванович"},
    {101, 10, 6, "Алексеева А.А.", "Алексеева Анна Андреевна"},
    {102, 1, 7, "Петров П.П.", "Петров Пётр Петрович"},
    {103, 12, 8, "Сидоров С.С.", "Сидоров Семён Семёнович"},
    {104, 30, 9, "Жуков Ж.Ж.", "Жуков Жан Жанович"},
    {105, 0, 10, "Внештатный В.В.", "Внештатный Василий Васильевич"},
};

void fillFixture() {
    for (const Person& p : Fixture)
        runQuery(dm->conn(),
                 QStringLiteral("insert into otzkpn (kp,owner,tn,sname,fname) values(:kp,:o,:tn,:s,:f)"),
                 {{"kp", p.kp},
                  {"o", p.owner},
                  {"tn", p.tn},
                  {"s", QString::fromUtf8(p.sname)},
                  {"f", QString::fromUtf8(p.fname)}});
}

// The tree as indented names, depth first.
void dump(const QAbstractItemModel* model, const QModelIndex& parent, int depth, QStringList& out) {
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex node = model->index(r, 0, parent);
        out << QString(depth * 2, QLatin1Char(' ')) + node.data().toString();
        dump(model, node, depth + 1, out);
    }
}

QStringList treeLines(const TfmSpr02s& w) {
    QStringList out;
    dump(w.treeModel(), {}, 0, out);
    return out;
}

// The grid as its visible columns show it: "TN SNAME" per row.
QStringList gridRows(const TfmSpr02s& w) {
    QStringList rows;
    const QAbstractItemModel* m = w.grid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->index(r, 2).data().toString() + QLatin1Char(' ') + m->index(r, 3).data().toString();
    return rows;
}

QStringList visibleCaptions(const TfmSpr02s& w) {
    QStringList captions;
    const QAbstractItemModel* m = w.grid()->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (!w.grid()->isColumnHidden(c))
            captions << m->headerData(c, Qt::Horizontal).toString();
    return captions;
}

QPoint nodeCenter(const TfmSpr02s& w, int kp) {
    // Expanding lays the tree out later; lay it out now so the node has its place.
    w.tree()->doItemsLayout();
    const QRect rect = w.tree()->visualRect(w.treeModel()->indexOfKey(kp));
    if (rect.isEmpty())
        qWarning("node %d is not shown", kp);
    return rect.center();
}

// As the system delivers a double-click: the first click selects the node, the second comes as the
// double-click.
void doubleClickNode(const TfmSpr02s& w, int kp) {
    QTest::mouseClick(w.tree()->viewport(), Qt::LeftButton, {}, nodeCenter(w, kp));
    QTest::mouseDClick(w.tree()->viewport(), Qt::LeftButton, {}, nodeCenter(w, kp));
}

// A window loaded as the launcher loads it for a picker, shown (keys and clicks need it), writing into
// `params`.
struct Shown {
    explicit Shown(TListParams& params) {
        params.Picking = true;
        window.setListParams(&params);
        window.loadData();
        window.show();
        window.activateWindow();
    }
    TfmSpr02s window;
};
} // namespace

class TestEmployees : public QObject {
    Q_OBJECT
private slots:
    void treeIsDepthFirstByName();
    void treeReadIsOneStatementOfNodes();
    void gridStartsEmpty();
    void selectingNodeListsItsEmployees_data();
    void selectingNodeListsItsEmployees();
    void selectedNodeIsNotReread();
    void choosingEmployee_data();
    void choosingEmployee();
    void doubleClickOnNodeChoosesSubdivision();
    void emptyListExplainsNothingIsChosen();
    void escapeAndEmptyTreeLeaveRecordAlone();
    void mainMenuOpensWindow();
};

void TestEmployees::treeIsDepthFirstByName() {
    SessionFixture session;
    fillFixture();
    TListParams params;
    TfmSpr02s w;
    w.setListParams(&params);
    QAbstractItemModelTester tester(w.treeModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    w.loadData();

    // Siblings by name, each node followed at once by its own subtree; the employee at the top is a node
    // as every row of owner 0 is; the orphan and the cycles hang on no top row and are placed at the top
    // once each, after the rows that do.
    const QStringList expected = {
        "Архив",
        "  Склад",
        "Внештатный В.В.",
        "Сирота",
        "Учреждение",
        "  Бухгалтерия",
        "    Расчётная группа",
        "      Касса  ",
        "  Хозяйственный отдел",
        "Сам себе",
        "Цикл А",
        "  Цикл Б",
    };
    QCOMPARE(treeLines(w), expected);
    for (int kp : {1, 2, 10, 11, 12, 13, 20, 30, 31, 32, 40, 105})
        QCOMPARE(w.treeModel()->key(w.treeModel()->indexOfKey(kp)), kp);

    // Only the top level is expanded.
    QVERIFY(w.tree()->isExpanded(w.treeModel()->indexOfKey(1)));
    QVERIFY(w.tree()->isExpanded(w.treeModel()->indexOfKey(2)));
    QVERIFY(!w.tree()->isExpanded(w.treeModel()->indexOfKey(10)));
    QVERIFY(!w.tree()->isExpanded(w.treeModel()->indexOfKey(12)));

    QCOMPARE(w.windowTitle(), QStringLiteral("Сотрудники"));
    QCOMPARE(w.splitter()->widget(0), static_cast<QWidget*>(w.tree()));
    QCOMPARE(w.splitter()->widget(1), static_cast<QWidget*>(w.grid()));
}

// The read behind the tree: nodes only (no employee below the top), in name order, owners as stored.
void TestEmployees::treeReadIsOneStatementOfNodes() {
    SessionFixture session;
    fillFixture();
    runQuery(dm->conn(),
             QStringLiteral("insert into otzkpn (kp,owner,tn,sname) values(50,null,0,'Без владельца')"));
    QStringList rows;
    for (const Staff::TreeRow& r : Staff::readSubdivisionTree(dm->conn()))
        rows << QStringLiteral("%1<%2 %3").arg(r.kp).arg(r.owner).arg(r.sname);
    QCOMPARE(rows,
             (QStringList{"2<0 Архив", "10<1 Бухгалтерия", "105<0 Внештатный В.В.", "13<12 Касса  ",
                          "12<10 Расчётная группа", "32<32 Сам себе", "40<99 Сирота", "20<2 Склад",
                          "1<0 Учреждение", "11<1 Хозяйственный отдел", "30<31 Цикл А", "31<30 Цикл Б"}));
}

void TestEmployees::gridStartsEmpty() {
    SessionFixture session;
    fillFixture();
    TListParams params;
    params.Picking = true;
    TfmSpr02s w;
    w.setListParams(&params);
    w.loadData();
    QCOMPARE(w.rowCount(), 0);
    QCOMPARE(w.shownOwner(), 0);
    QCOMPARE(w.employeeReads(), 0);
    QVERIFY(!w.action(CommonAction::Enter)->isEnabled());
    // The window only reads and chooses: Continue is its one button.
    QList<QAction*> offered = w.findChild<QToolBar*>()->actions();
    offered.removeIf([](QAction* a) { return a->isSeparator(); });
    QCOMPARE(offered, QList<QAction*>{w.action(CommonAction::Enter)});
    QCOMPARE(visibleCaptions(w), (QStringList{"ТН", "Ф И О"}));
}

void TestEmployees::selectingNodeListsItsEmployees_data() {
    QTest::addColumn<int>("node");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("department, by name") << 10 << QStringList{"6 Алексеева А.А.", "5 Иванов И.И."};
    // Code 1 is a subdivision like any other here: its own employees, none of those below it.
    QTest::newRow("code 1, own employees only") << 1 << QStringList{"7 Петров П.П."};
    QTest::newRow("third level") << 12 << QStringList{"8 Сидоров С.С."};
    QTest::newRow("subdivision of a cycle") << 30 << QStringList{"9 Жуков Ж.Ж."};
    QTest::newRow("no employees") << 11 << QStringList{};
    QTest::newRow("employee at the top") << 105 << QStringList{};
}

void TestEmployees::selectingNodeListsItsEmployees() {
    QFETCH(int, node);
    QFETCH(QStringList, rows);
    SessionFixture session;
    fillFixture();
    TListParams params;
    params.Picking = true;
    TfmSpr02s w;
    w.setListParams(&params);
    w.loadData();
    QVERIFY(w.selectSubdivision(node));
    QCOMPARE(w.shownOwner(), node);
    QCOMPARE(w.employeeReads(), 1);
    QCOMPARE(w.treeModel()->key(w.tree()->currentIndex()), node);
    QCOMPARE(gridRows(w), rows);
    QCOMPARE(visibleCaptions(w), (QStringList{"ТН", "Ф И О"}));
    for (CommonAction a : {CommonAction::Add, CommonAction::Edit, CommonAction::Del})
        QVERIFY(!w.action(a)->isEnabled()); // not offered
    // With a subdivision chosen Continue stays in use: on an empty list it says nothing is chosen.
    QVERIFY(w.action(CommonAction::Enter)->isEnabled());
}

void TestEmployees::selectedNodeIsNotReread() {
    SessionFixture session;
    fillFixture();
    TListParams params;
    Shown shown(params);
    TfmSpr02s& w = shown.window;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.selectSubdivision(10));
    QCOMPARE(w.employeeReads(), 1);
    w.selectRow(1);

    // A new employee of the department stays unseen while its node is only selected again.
    runQuery(dm->conn(),
             QStringLiteral("insert into otzkpn (kp,owner,tn,sname) values(106,10,11,'Борисов Б.Б.')"));
    QVERIFY(w.selectSubdivision(10));
    QTest::mouseClick(w.tree()->viewport(), Qt::LeftButton, {}, nodeCenter(w, 10));
    QCOMPARE(w.employeeReads(), 1);
    QCOMPARE(gridRows(w), (QStringList{"6 Алексеева А.А.", "5 Иванов И.И."}));
    QCOMPARE(w.grid()->currentIndex().row(), 1);

    // Another node is read, also by a click; coming back reads again.
    QTest::mouseClick(w.tree()->viewport(), Qt::LeftButton, {}, nodeCenter(w, 11));
    QCOMPARE(w.shownOwner(), 11);
    QCOMPARE(w.employeeReads(), 2);
    QTest::mouseClick(w.tree()->viewport(), Qt::LeftButton, {}, nodeCenter(w, 10));
    QCOMPARE(w.employeeReads(), 3);
    QCOMPARE(gridRows(w), (QStringList{"6 Алексеева А.А.", "11 Борисов Б.Б.", "5 Иванов И.И."}));
}

void TestEmployees::choosingEmployee_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Continue") << "continue";
    QTest::newRow("double click") << "double click";
}

void TestEmployees::choosingEmployee() {
    QFETCH(QString, how);
    SessionFixture session;
    fillFixture();
    ScriptedMessages messages;
    TListParams params;
    params.Key3 = 33;
    params.Text3 = QStringLiteral("не трогать");
    Shown shown(params);
    TfmSpr02s& w = shown.window;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.selectSubdivision(10));
    w.selectRow(1); // Иванов, the second by name
    w.grid()->setFocus();

    if (how == QLatin1String("enter"))
        QTest::keyClick(&w, Qt::Key_Return);
    else if (how == QLatin1String("continue"))
        w.trigger(CommonAction::Enter);
    else
        QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {},
                           w.grid()->visualRect(w.grid()->model()->index(1, 3)).center());

    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(!w.isVisible());
    QCOMPARE(params.Key1, 100);
    QCOMPARE(params.Key2, 10);
    QCOMPARE(params.Text1, QStringLiteral("Иванов И.И."));
    QCOMPARE(params.Text2, QStringLiteral("Иванов Иван Иванович"));
    QCOMPARE(params.Key3, 33);
    QCOMPARE(params.Text3, QStringLiteral("не трогать"));
}

void TestEmployees::doubleClickOnNodeChoosesSubdivision() {
    SessionFixture session;
    fillFixture();
    ScriptedMessages messages;
    TListParams params;
    Shown shown(params);
    TfmSpr02s& w = shown.window;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.tree()->expand(w.treeModel()->indexOfKey(10));
    w.tree()->expand(w.treeModel()->indexOfKey(12));
    // The name as stored (trailing blanks kept), the owner and full name from the subdivision's row.
    doubleClickNode(w, 13);
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(params.Key1, 13);
    QCOMPARE(params.Key2, 12);
    QCOMPARE(params.Text1, QStringLiteral("Касса  "));
    QCOMPARE(params.Text2, QStringLiteral("Касса учреждения"));

    // A top node: owner 0.
    TListParams top;
    Shown again(top);
    QVERIFY(QTest::qWaitForWindowExposed(&again.window));
    doubleClickNode(again.window, 1);
    QCOMPARE(top.Key1, 1);
    QCOMPARE(top.Key2, 0);
    QCOMPARE(top.Text1, QStringLiteral("Учреждение"));
    QCOMPARE(top.Text2, QStringLiteral("Муниципальное учреждение"));
}

void TestEmployees::emptyListExplainsNothingIsChosen() {
    SessionFixture session;
    fillFixture();
    ScriptedMessages messages;
    TListParams params;
    Shown shown(params);
    TfmSpr02s& w = shown.window;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.selectSubdivision(10));
    QVERIFY(w.selectSubdivision(11)); // from a list with rows to an empty one
    w.grid()->setFocus();
    QTest::keyClick(&w, Qt::Key_Return);
    QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, w.grid()->viewport()->rect().center());
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), (QStringList{NothingSelected, NothingSelected}));
    QVERIFY(w.isVisible());
    QCOMPARE(params.Key1, 0);
    QVERIFY(params.Text1.isEmpty());
}

void TestEmployees::escapeAndEmptyTreeLeaveRecordAlone() {
    SessionFixture session;
    fillFixture();
    ScriptedMessages messages;
    TListParams params;
    params.Key1 = 7;
    params.Text1 = QStringLiteral("прежний");
    {
        Shown shown(params);
        TfmSpr02s& w = shown.window;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.selectSubdivision(10));
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }
    QCOMPARE(params.Key1, 7);
    QCOMPARE(params.Key2, 0);
    QCOMPARE(params.Text1, QStringLiteral("прежний"));
    QVERIFY(params.Text2.isEmpty());

    // A double-click on the tree with no node selected chooses nothing and keeps the window open.
    runQuery(dm->conn(), QStringLiteral("delete from otzkpn"));
    Shown empty(params);
    QVERIFY(QTest::qWaitForWindowExposed(&empty.window));
    QCOMPARE(empty.window.treeModel()->rowCount(), 0);
    QTest::mouseDClick(empty.window.tree()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(empty.window.isVisible());
    QCOMPARE(params.Key1, 7);
    QVERIFY(messages.shown.isEmpty());
}

// The menu item opens the window modally, to look at, not to choose: no Continue, and a double-click on
// a node opens it rather than closing the window. It is closed here from inside its loop.
void TestEmployees::mainMenuOpensWindow() {
    SessionFixture session;
    fillFixture();
    ScriptedMessages messages;
    TfmMain main;
    QAction* item = main.item(QStringLiteral("Сотрудники"));
    QVERIFY(item);
    QVERIFY(item->isEnabled());
    QString title;
    int topNodes = -1;
    bool continueOffered = true, toolBarShown = true, openAfterClicks = false, expanded = false;
    QPointer<TfmSpr02s> shown;
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<TfmSpr02s*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        title = shown->windowTitle();
        topNodes = shown->treeModel()->rowCount();
        shown->selectSubdivision(10);
        shown->selectRow(0);
        continueOffered = shown->action(CommonAction::Enter)->isEnabled();
        // Nothing is left on its tool bar: the bar is not shown.
        toolBarShown = shown->findChild<QToolBar*>()->isVisible();
        shown->tree()->collapse(shown->treeModel()->indexOfKey(10));
        doubleClickNode(*shown, 10);
        expanded = shown->tree()->isExpanded(shown->treeModel()->indexOfKey(10));
        openAfterClicks = shown->isVisible();
        shown->close();
    });
    item->trigger();
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(title, QStringLiteral("Сотрудники"));
    QCOMPARE(topNodes, 6);
    QVERIFY(!continueOffered);
    QVERIFY(!toolBarShown);
    QVERIFY(openAfterClicks);
    QVERIFY(expanded);
    QVERIFY(shown.isNull()); // freed when it closed
}

QTEST_MAIN(TestEmployees)
#include "test_employees.moc"
