// The administrator's windows: which calculation service each payroll and cost service counts to (and
// what that does to the next calculation), and the user accounts with the rules that always keep a user of
// status 0 and keep the signed-in user from removing or demoting themselves, in the engine, the window
// and kovctl.
#include "support/CalcTables.h"
#include "support/KovctlProcess.h"
#include "support/ScriptedMessages.h"
#include "support/SessionFixture.h"

#include "engine/admin/ServiceMappings.h"
#include "engine/calc/CalcRun.h"
#include "engine/core/Connections.h"
#include "engine/core/Db.h"
#include "engine/core/LoginCheck.h"
#include "engine/core/Ucompar.h"
#include "engine/core/UserAccounts.h"
#include "windows/admin/AccessControl.h"
#include "windows/admin/MappingModel.h"
#include "windows/admin/ReportSettings.h"
#include "windows/core/Umain.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using ServiceMappings::Kind;

namespace {
const QDate Jan(2026, 1, 1);
const QDate Feb(2026, 2, 1);

// A row here makes a code a valid mapping target: the windows offer it in their lists, and a save
// is refused when the code it names is no longer in this table.
void calcService(const QSqlDatabase& db, int usl, const QString& name) {
    runQuery(db, QStringLiteral("insert into spruslz (usl,nmkl) values(:usl,:nm)"),
             {{"usl", usl}, {"nm", name}});
}

// A null that still carries the type int. It serves both as a bound SQL value, where it stores
// null, and as a target passed to a mapping model, where it means "not mapped".
QVariant none() {
    return QVariant(QMetaType(QMetaType::Int));
}

// "code:mapping" of every row of a mapping table, "-" for null.
QStringList mappings(const QSqlDatabase& db, Kind kind) {
    // Both tables hold a code and its mapping under different column names. Sorting by code makes
    // the result comparable as a whole list, so a test also notices a row it did not mean to
    // change.
    QSqlQuery q = runQuery(db, kind == Kind::Payroll
                                   ? QStringLiteral("select usl,kodz from sprusl order by usl")
                                   : QStringLiteral("select kodusl,kodzp from spruslc order by kodusl"));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char(':') +
                    (q.value(1).isNull() ? QStringLiteral("-") : q.value(1).toString());
    return rows;
}

// "NAME:status" of every user.
QStringList users(const QSqlDatabase& admin) {
    QStringList rows;
    for (const UserAccount& u : UserAccounts::list(admin))
        rows << u.name + QLatin1Char(':') + QString::number(u.status);
    return rows;
}

// Gives the same "NAME:status" form as users(), so the window and the table can be checked against
// the same list. The number is read from the user role because the visible text has words after
// it, as in "0 — администратор".
QStringList modelUsers(const QStandardItemModel* model) {
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->item(r, 0)->text() + QLatin1Char(':') +
                    model->item(r, 1)->data(Qt::UserRole).toString();
    return rows;
}

// Chooses a mapping through the grid's own model (the filter over the window's model), as the drop-down
// list of the mapping column does.
bool choose(TfmReportSettings& window, int tab, int code, const QVariant& target) {
    MappingModel* model = tab == 0 ? window.payrollModel() : window.costModel();
    // An unknown code gives a negative row and ends here as a refusal, so a false result can mean
    // either "no such row" or "target not accepted".
    const int row = model->rowOf(code);
    if (row < 0)
        return false;
    QSortFilterProxyModel* proxy = window.filter(tab);
    // A row hidden by the filter has no index in the proxy, so setting it returns false. With the
    // "at stake" box ticked, a test can therefore change just the rows still listed.
    return proxy->setData(proxy->mapFromSource(model->index(row, MappingModel::Target)), target);
}

// Reads through the proxy, so the codes come in the order shown and without the rows that are
// filtered out. The edit role gives the number itself instead of display text.
QList<int> visibleCodes(const QSortFilterProxyModel* proxy) {
    QList<int> codes;
    for (int r = 0; r < proxy->rowCount(); ++r)
        codes << proxy->index(r, MappingModel::Code).data(Qt::EditRole).toInt();
    return codes;
}
} // namespace

// Each test opens its own database, and so does each row of a data-driven test, so the tests can
// run alone or in any order. A function whose name ends in _data supplies the rows for the test of
// the same name. The engine tests need just a database; the window tests need a whole session,
// because the windows work through the global data module.
class TestAdmin : public QObject {
    Q_OBJECT
private slots:
    void mappingWindowShowsTheLatestMonthAndWhatIsAtStake();
    void latestMonthOfHours_data();
    void latestMonthOfHours();
    void mappingChosenInWindowChangesTheNextCalculation();
    void cancelAsksAboutUnsavedMappings_data();
    void cancelAsksAboutUnsavedMappings();
    void onlyServicesOrNoneCanBeChosen_data();
    void onlyServicesOrNoneCanBeChosen();
    void saveRefusesAServiceDeletedMeanwhileAndKeepsNothing();
    void payrollTotalsAreFixedRows();

    void administratorIsKept_data();
    void administratorIsKept();
    void namesWithControlCharactersAreRefused_data();
    void namesWithControlCharactersAreRefused();
    void accessWindowMaintainsUsers();
    void userDeletionRefusedBeforeQuestion_data();
    void userDeletionRefusedBeforeQuestion();
    void workAccountCannotReadUsers();
    void kovctlUserKeepsTheRules();

    void administratorMenuOpensBothWindows();

private:
    // Two calculation services; payroll services 1 (to 1), 2 (unmapped) and 100 (none); hours of January:
    // employee 7 on service 1, employee 8 on service 2, employee 50 unassigned with both in its
    // composition; cost service 1 (unmapped) with 500 of direct costs, 2 common with 300.
    void smallInstitution(const QSqlDatabase& db);
};

void TestAdmin::smallInstitution(const QSqlDatabase& db) {
    // Calculation services are emptied separately, after the rest. The expected drop-down lists
    // and mappings name services 1 and 2 exactly, so a further row in any of these tables would
    // break the comparisons.
    CalcTables::clearAll(db);
    runQuery(db, QStringLiteral("delete from spruslz"));
    calcService(db, 1, QStringLiteral("Кружки"));
    calcService(db, 2, QStringLiteral("Концерты"));
    CalcTables::payrollService(db, 1, 1);
    CalcTables::payrollService(db, 2, none());
    CalcTables::payrollService(db, 100, 100);
    CalcTables::hours(db, 7, Jan, 1, 30);
    CalcTables::hours(db, 8, Jan, 2, 10);
    // Employee 50 has 20 hours tied to no service. They are shared out over the two services of
    // the composition below in proportion to the hours recorded on them, 30 and 10, once both
    // services are mapped.
    CalcTables::hours(db, 50, Jan, 100, 20);
    CalcTables::composition(db, 50, Jan, 1);
    CalcTables::composition(db, 50, Jan, 2);
    CalcTables::costService(db, 1, none());
    CalcTables::costService(db, 2, 100);
    // 500 belongs to cost service 1 directly and 300 is common. The first amount reaches a
    // calculation service only after cost service 1 is mapped, which the calculation test relies
    // on.
    CalcTables::expense(db, Jan, 1, 225, 1, 0, 0.0, 500);
    CalcTables::expense(db, Jan, 2, 226, 1, 0, 0.0, 300);
}

void TestAdmin::mappingWindowShowsTheLatestMonthAndWhatIsAtStake() {
    SessionFixture session;
    const QSqlDatabase db = session.conn();
    smallInstitution(db);
    CalcTables::payrollService(db, 3, 35); // a code that is not a calculation service
    CalcTables::payrollService(db, 4, none());
    CalcTables::payrollService(db, 5, 2);
    // February becomes the latest month, so the January hours of the small institution must drop
    // out of the column. Service 1 gets 12.5 + 2 = 14.5 from two employees, not 44.5 with
    // January's 30.
    CalcTables::hours(db, 7, Feb, 1, 12.5);
    CalcTables::hours(db, 9, Feb, 1, 2);
    CalcTables::hours(db, 8, Feb, 2, 4);
    CalcTables::hours(db, 8, Feb, 3, 6);
    CalcTables::hours(db, 8, Jan, 4, 9); // unmapped, but nothing in the latest month
    CalcTables::costService(db, 3, 2);
    CalcTables::expense(db, Feb, 1, 225, 1, 0, 0.0, 70);
    CalcTables::expense(db, Feb, 1, 225, 2, 0, 0.0, 5.25);
    CalcTables::expense(db, Feb, 3, 225, 1, 0, 0.0, 40);

    TfmReportSettings window;
    window.load();
    // The testers check the models' structure and signals from here on, including the rows that
    // leave and return when the filter is switched below, and report a breach as a test failure.
    QAbstractItemModelTester payrollTester(window.payrollModel());
    QAbstractItemModelTester costTester(window.costModel());
    QAbstractItemModelTester filterTester(window.filter(0));

    const MappingModel* payroll = window.payrollModel();
    QStringList loaded;
    for (int r = 0; r < payroll->rowCount(); ++r)
        loaded << QStringLiteral("%1:%2:%3")
                      .arg(payroll->index(r, MappingModel::Code).data(Qt::EditRole).toInt())
                      .arg(payroll->index(r, MappingModel::Loaded).data(Qt::EditRole).toDouble())
                      .arg(int(payroll->isAtStake(r)));
    // The last number tells whether the row is at stake: it has hours in the latest month and no
    // valid target. Service 2 is unmapped with 4 hours and service 3 points to the unknown code 35
    // with 6, so both are. Service 4 is unmapped too, but its 9 hours lie in January, and service
    // 100 counts as mapped.
    QCOMPARE(loaded, (QStringList{"1:14.5:0", "2:4:1", "3:6:1", "4:0:0", "5:0:0", "100:0:0"}));
    QCOMPARE(payroll->headerData(MappingModel::Loaded, Qt::Horizontal).toString(),
             QStringLiteral("Часы за 02.2026"));
    QCOMPARE(payroll->index(payroll->rowOf(3), MappingModel::Target).data().toString(),
             QStringLiteral("35 — нет в справочнике услуг"));
    QCOMPARE(payroll->index(payroll->rowOf(100), MappingModel::Target).data().toString(),
             QStringLiteral("нет"));
    // A row at stake has a background colour of its own, and a mapped one leaves the view's
    // default. The name column is checked, so the mark is not confined to the mapping cell.
    QVERIFY(payroll->index(payroll->rowOf(2), MappingModel::Name).data(Qt::BackgroundRole).isValid());
    QVERIFY(!payroll->index(payroll->rowOf(1), MappingModel::Name).data(Qt::BackgroundRole).isValid());

    const MappingModel* cost = window.costModel();
    // 70 + 5.25 from February's two lines; January's 500 is left out, as with the hours. Cost
    // service 2 has money in January alone and therefore shows 0.
    QCOMPARE(cost->index(cost->rowOf(1), MappingModel::Loaded).data(Qt::EditRole).toDouble(), 75.25);
    QCOMPARE(cost->index(cost->rowOf(2), MappingModel::Loaded).data(Qt::EditRole).toDouble(), 0.0);
    // Target 100 reads differently in the two tables: common costs here, "нет" for a payroll
    // service.
    QCOMPARE(cost->index(cost->rowOf(2), MappingModel::Target).data().toString(),
             QStringLiteral("общие затраты"));
    QCOMPARE(cost->index(cost->rowOf(3), MappingModel::Target).data().toString(),
             QStringLiteral("2 — Концерты"));

    // The box shows the rows at stake alone; a row mapped meanwhile leaves the list.
    window.onlyAtStake(0)->setChecked(true);
    // Service 4 stays hidden although it is unmapped, because it has no hours in the latest month.
    // In the cost table only service 1 is left, unmapped with 75.25.
    QCOMPARE(visibleCodes(window.filter(0)), (QList<int>{2, 3}));
    window.onlyAtStake(1)->setChecked(true);
    QCOMPARE(visibleCodes(window.filter(1)), QList<int>{1});
    // Mapping service 3 to an existing service ends its being at stake, so the filter must be
    // evaluated again on a data change, not just when the box is ticked.
    QVERIFY(choose(window, 0, 3, 1));
    QCOMPARE(visibleCodes(window.filter(0)), QList<int>{2});
    window.onlyAtStake(0)->setChecked(false);
    QCOMPARE(window.filter(0)->rowCount(), payroll->rowCount());
}

void TestAdmin::latestMonthOfHours_data() {
    QTest::addColumn<QList<QDate>>("months"); // months holding hours, in the order they are loaded
    QTest::addColumn<QDate>("latest");
    // With no hours at all the month is an invalid date and the loaded hours are 0; the service is
    // still listed.
    QTest::newRow("none") << QList<QDate>{} << QDate();
    QTest::newRow("one") << QList<QDate>{Jan} << Jan;
    QTest::newRow("latest loaded first") << QList<QDate>{Feb, Jan} << Feb;
    // The expected month is neither the first nor the last loaded, and another month of the same
    // year stands beside it, so neither loading order nor comparing years alone gives the right
    // answer.
    QTest::newRow("years apart, out of order")
        << QList<QDate>{QDate(2024, 12, 1), QDate(2031, 3, 1), QDate(2019, 6, 1), QDate(2031, 2, 1)}
        << QDate(2031, 3, 1);
    // Dates are compared by day and not rounded to the month. 1 and 2 January hold 3 hours each,
    // so a sum over the whole month would give 6 where 3 is expected.
    QTest::newRow("a day other than the first") << QList<QDate>{Jan, QDate(2026, 1, 2)} << QDate(2026, 1, 2);
    // At the two ends of the calendar there is no next or previous day, so a search that stepped
    // past the date it found would leave the valid range.
    QTest::newRow("the last date there is") << QList<QDate>{Jan, QDate(9999, 12, 31)} << QDate(9999, 12, 31);
    QTest::newRow("the first date there is") << QList<QDate>{QDate(1, 1, 1)} << QDate(1, 1, 1);
}

void TestAdmin::latestMonthOfHours() {
    QFETCH(QList<QDate>, months);
    QFETCH(QDate, latest);
    TestDatabase database;
    const QSqlDatabase db = database.user();
    // Mapped to 100 and not to a calculation service: the loaded hours are counted whatever the
    // target is.
    CalcTables::payrollService(db, 1, 100);
    int kp = 1;
    for (const QDate& month : months) {
        // Two rows per date, 1 + 2 = 3 hours, under employee numbers that are not used again. The
        // sum must cover all employees of the latest date and nothing from the other dates.
        CalcTables::hours(db, kp++, month, 1, 1);
        CalcTables::hours(db, kp++, month, 1, 2);
    }
    const ServiceMappings::Snapshot s = ServiceMappings::load(db);
    QCOMPARE(s.payrollMonth, latest);
    QCOMPARE(s.payroll.size(), 1);
    QCOMPARE(s.payroll.first().loaded, latest.isValid() ? 3.0 : 0.0);
}

void TestAdmin::mappingChosenInWindowChangesTheNextCalculation() {
    SessionFixture session;
    const QSqlDatabase db = session.conn();
    smallInstitution(db);
    // One sink serves both runs, so the check of its failures at the end covers the first
    // calculation as well as the second.
    CollectingSink sink;
    const CalcRequest request{1, Jan, Jan, true};

    runCalculation(db, request, sink);
    // Service 2 is unmapped: its loaded hours count as service 0, employee 50's hours all go to service 1,
    // and cost service 1's money reaches no service.
    QCOMPARE(
        CalcTables::rows(db, QStringLiteral("rschu"), 1, QStringLiteral("usl,hours"), QStringLiteral("usl")),
        (QStringList{"0 10", "1 30", "100 20"}));
    QCOMPARE(CalcTables::rows(db, QStringLiteral("rskpur"), 1, QStringLiteral("kp,usl,hours"),
                              QStringLiteral("usl")),
             (QStringList{"50 1 20", "50 100 20"}));
    // The common 300 does not appear in this table either: no row is expected while cost service 1
    // is unmapped.
    QCOMPARE(CalcTables::rows(db, QStringLiteral("rszatrz"), 1, QStringLiteral("usl,kosg,summa"),
                              QStringLiteral("usl")),
             QStringList{});

    {
        // The block ends the window's life before the second calculation, so that run can take the
        // new mappings from the database alone.
        TfmReportSettings window;
        window.load();
        QVERIFY(choose(window, 0, 2, 2));
        QVERIFY(choose(window, 1, 1, 2));
        // Installed before the save, so an error or a question would be recorded here and fail the
        // next check instead of opening a real dialog and stopping the test.
        ScriptedMessages messages;
        window.trigger(CommonAction::Save);
        QCOMPARE(messages.texts(), QStringList{});
        QVERIFY(window.saved());
    }
    QCOMPARE(mappings(db, Kind::Payroll), (QStringList{"1:1", "2:2", "100:100"}));
    QCOMPARE(mappings(db, Kind::Cost), (QStringList{"1:2", "2:100"}));

    QCOMPARE(runCalculation(db, {1, Jan, Jan, false}, sink).failedRows, 0);
    // The second run uses calculation number 1 again and its rows take the place of the first
    // run's: the 10 hours under service 0 are gone and stand under service 2.
    QCOMPARE(
        CalcTables::rows(db, QStringLiteral("rschu"), 1, QStringLiteral("usl,hours"), QStringLiteral("usl")),
        (QStringList{"1 30", "2 10", "100 20"}));
    // Employee 50's 20 hours are now split by the loaded hours 30 and 10: 20 × 30/40 = 15 for
    // service 1 and 20 × 10/40 = 5 for service 2. The row for 100 keeps the total of 20.
    QCOMPARE(CalcTables::rows(db, QStringLiteral("rskpur"), 1, QStringLiteral("kp,usl,hours"),
                              QStringLiteral("usl")),
             (QStringList{"50 1 15", "50 2 5", "50 100 20"}));
    // The 500 of cost service 1 now lands on calculation service 2, the target chosen on the
    // second tab, while the common 300 stays out of this table.
    QCOMPARE(CalcTables::rows(db, QStringLiteral("rszatrz"), 1, QStringLiteral("usl,kosg,summa"),
                              QStringLiteral("usl")),
             QStringList{"2 225 500"});
    QCOMPARE(sink.failures, QStringList{});
}

// Cancel (or Esc) with changes asks "Сохранить изменения?": No drops them and closes, Cancel stays in the
// window with them, Yes saves them and closes.
void TestAdmin::cancelAsksAboutUnsavedMappings_data() {
    // The answer travels as an int and is cast back when it is queued. The other two columns are
    // separate because No and Yes both close the window but only Yes writes.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saves");
    QTest::newRow("no") << int(TMessages::Answer::No) << true << false;
    QTest::newRow("cancel") << int(TMessages::Answer::Cancel) << false << false;
    QTest::newRow("yes") << int(TMessages::Answer::Yes) << true << true;
}

void TestAdmin::cancelAsksAboutUnsavedMappings() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saves);
    SessionFixture session;
    ScriptedMessages messages;
    const QSqlDatabase db = session.conn();
    smallInstitution(db);
    const QStringList payrollBefore = mappings(db, Kind::Payroll);
    const QStringList costBefore = mappings(db, Kind::Cost);

    TfmReportSettings window;
    window.load();
    // Nothing changed: Cancel closes without a question.
    window.trigger(CommonAction::Cancel);
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(messages.texts(), QStringList{});

    // Neither Accepted nor Rejected, so a window that stays open can be told from one that closed.
    // Without it the result of the first Cancel would remain.
    window.setResult(-1);
    // The four changes cover different moves: a service to none, unmapped to a service, and for
    // costs unmapped to a service and common to unmapped. Each differs from the stored value, so
    // four changes are pending, and both tables must differ after a save.
    QVERIFY(choose(window, 0, 1, 100));
    QVERIFY(choose(window, 0, 2, 1));
    QVERIFY(choose(window, 1, 1, 1));
    QVERIFY(choose(window, 1, 2, none()));
    QCOMPARE(window.payrollModel()->changes().size() + window.costModel()->changes().size(), 4);
    messages.answers.enqueue(TMessages::Answer(answer));
    window.trigger(CommonAction::Cancel);
    QCOMPARE(messages.texts(), QStringList{"Сохранить изменения?"});
    QCOMPARE(window.saved(), saves);
    // Closing with Yes reports Accepted and closing with No reports Rejected; after Cancel the -1
    // set above must still be there.
    QCOMPARE(window.result(), closes ? int(saves ? QDialog::Accepted : QDialog::Rejected) : -1);
    // The comparison works both ways: after Yes each table must differ from before, and after No
    // or Cancel neither may.
    QCOMPARE(mappings(db, Kind::Payroll) == payrollBefore, !saves);
    QCOMPARE(mappings(db, Kind::Cost) == costBefore, !saves);
}

void TestAdmin::onlyServicesOrNoneCanBeChosen_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QVariant>("target");
    QTest::addColumn<bool>("accepted");
    // The tables differ in one case: an empty target is refused for payroll, where "none" is
    // written as 100, and accepted for costs, where it means the service is not mapped.
    QTest::newRow("payroll: a service") << 0 << QVariant(2) << true;
    QTest::newRow("payroll: none (100)") << 0 << QVariant(100) << true;
    QTest::newRow("payroll: not a service") << 0 << QVariant(35) << false;
    QTest::newRow("payroll: 0") << 0 << QVariant(0) << false;
    QTest::newRow("payroll: empty") << 0 << none() << false;
    QTest::newRow("payroll: text") << 0 << QVariant(QStringLiteral("два")) << false;
    QTest::newRow("cost: a service") << 1 << QVariant(1) << true;
    QTest::newRow("cost: common (100)") << 1 << QVariant(100) << true;
    QTest::newRow("cost: empty") << 1 << none() << true;
    QTest::newRow("cost: not a service") << 1 << QVariant(99) << false;
    QTest::newRow("cost: negative") << 1 << QVariant(-1) << false;
}

void TestAdmin::onlyServicesOrNoneCanBeChosen() {
    QFETCH(int, tab);
    QFETCH(QVariant, target);
    QFETCH(bool, accepted);
    SessionFixture session;
    smallInstitution(session.conn());
    // Service 2 of payroll and service 1 of cost start out different from every target of the table.
    runQuery(session.conn(), QStringLiteral("update sprusl set kodz=1 where usl=2"));
    runQuery(session.conn(), QStringLiteral("update spruslc set kodzp=2 where kodusl=1"));
    TfmReportSettings window;
    window.load();
    const int code = tab == 0 ? 2 : 1;
    MappingModel* model = tab == 0 ? window.payrollModel() : window.costModel();

    // The drop-down list offers exactly the services and "none".
    QList<QVariant> offered;
    // A choice without a target becomes an empty variant, which the expected cost list has as its
    // first entry. The order is checked too: 100 stands before the services.
    for (const MappingModel::Choice& c : model->choices())
        offered << (c.target ? QVariant(*c.target) : QVariant());
    const QList<QVariant> expected =
        tab == 0 ? QList<QVariant>{100, 1, 2} : QList<QVariant>{QVariant(), 100, 1, 2};
    QCOMPARE(offered, expected);

    // Checks the model's own answer. The list does not offer 35 or 0, but a value can reach the
    // model by other ways, so the model must refuse it as well.
    QCOMPARE(choose(window, tab, code, target), accepted);
    ScriptedMessages messages;
    // After a refused choice there is nothing to write, so the save must pass without a message
    // and leave the stored mapping as it was.
    window.trigger(CommonAction::Save);
    QCOMPARE(messages.texts(), QStringList{});
    const QStringList stored = mappings(session.conn(), tab == 0 ? Kind::Payroll : Kind::Cost);
    const QString was = tab == 0 ? QStringLiteral("2:1") : QStringLiteral("1:2");
    // Builds the row as mappings() writes it: target 2 for payroll service 2 gives "2:2", and an
    // empty target for cost service 1 gives "1:-".
    const QString now = QString::number(code) + QLatin1Char(':') +
                        (target.isNull() ? QStringLiteral("-") : target.toString());
    QVERIFY2(stored.contains(accepted ? now : was), qPrintable(stored.join(' ')));
}

void TestAdmin::saveRefusesAServiceDeletedMeanwhileAndKeepsNothing() {
    SessionFixture session;
    const QSqlDatabase db = session.conn();
    smallInstitution(db);
    TfmReportSettings window;
    window.load();
    QVERIFY(choose(window, 1, 1, 1)); // valid on its own, refused with the rest
    QVERIFY(choose(window, 0, 2, 2));
    // Taken away after the window loaded its lists, so the window still accepts 2 as a target. The
    // check has to be made again while saving.
    runQuery(db, QStringLiteral("delete from spruslz where usl=2"));

    ScriptedMessages messages;
    window.trigger(CommonAction::Save);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error),
             QStringList{QStringLiteral("Услуги расчета 2 нет в справочнике услуг (для услуги зарплаты 2)")});
    QVERIFY(!window.saved());
    // The valid cost change is dropped together with the refused payroll change: a save covers
    // both tabs as one unit, so "1:-" must remain in the cost table.
    QCOMPARE(mappings(db, Kind::Payroll), (QStringList{"1:1", "2:-", "100:100"}));
    QCOMPARE(mappings(db, Kind::Cost), (QStringList{"1:-", "2:100"}));

    // The engine refuses the same for a direct caller, whatever the order of the changes.
    QVERIFY_THROWS_EXCEPTION(KovError, ServiceMappings::save(db, {{Kind::Cost, 1, 1}, {Kind::Cost, 2, 77}}));
    // Here the target exists but payroll service 999 does not. A change to a row that is not there
    // is an error and does not pass as an update of nothing.
    QVERIFY_THROWS_EXCEPTION(KovError,
                             ServiceMappings::save(db, {{Kind::Payroll, 1, 1}, {Kind::Payroll, 999, 1}}));
    // The change of cost service 1 came before the bad one in the first call and was valid, yet it
    // must not have been kept.
    QCOMPARE(mappings(db, Kind::Cost), (QStringList{"1:-", "2:100"}));
}

// Payroll services 101 and 102 are totals of hours recorded elsewhere: shown as fixed rows, never mapped,
// and a mapping made outside the window can only be undone.
void TestAdmin::payrollTotalsAreFixedRows() {
    SessionFixture session;
    const QSqlDatabase db = session.conn();
    smallInstitution(db);
    CalcTables::payrollService(db, 101, none());
    CalcTables::payrollService(db, 102, 1); // mapped by mistake outside the window
    // Hours on the totals make the difference visible: an ordinary unmapped service with 30 hours
    // would be at stake, and a total is not.
    CalcTables::hours(db, 7, Jan, 101, 30);
    CalcTables::hours(db, 7, Jan, 102, 5);
    TfmReportSettings window;
    window.load();
    QAbstractItemModelTester tester(window.payrollModel());
    MappingModel* payroll = window.payrollModel();
    const int total = payroll->rowOf(101);
    const int wrong = payroll->rowOf(102);
    QVERIFY(payroll->isTotal(total) && payroll->isTotal(wrong) && !payroll->isTotal(payroll->rowOf(100)));

    QCOMPARE(payroll->index(total, MappingModel::Target).data().toString(), QStringLiteral("итог зарплаты"));
    QVERIFY(!payroll->isAtStake(total));
    QVERIFY(!(payroll->flags(payroll->index(total, MappingModel::Target)) & Qt::ItemIsEditable));
    // With nothing to undo, even 100 is refused for 101, while the same target is accepted for the
    // wrongly mapped 102 below.
    QVERIFY(!choose(window, 0, 101, 1));
    QVERIFY(!choose(window, 0, 101, 100));

    QCOMPARE(payroll->index(wrong, MappingModel::Target).data().toString(),
             QStringLiteral("итог зарплаты (ошибочно: 1 — Кружки)"));
    // A total with a calculation service is at stake and can be edited, because its hours would be
    // counted a second time. The one choice it offers is the way back.
    QVERIFY(payroll->isAtStake(wrong));
    QVERIFY(payroll->flags(payroll->index(wrong, MappingModel::Target)) & Qt::ItemIsEditable);
    QCOMPARE(payroll->choices(wrong).size(), 1);
    QCOMPARE(payroll->choices(wrong).front().text, QStringLiteral("итог зарплаты"));
    QVERIFY(!choose(window, 0, 102, 2));
    QVERIFY(choose(window, 0, 102, 100));
    ScriptedMessages messages;
    window.trigger(CommonAction::Save);
    QCOMPARE(messages.texts(), QStringList{});
    // Undoing stores 100 and not null, the same value that means "none" for an ordinary payroll
    // service.
    QVERIFY(mappings(db, Kind::Payroll).contains(QStringLiteral("102:100")));

    // The engine refuses a calculation service for a total, whoever asks, and changes nothing.
    try {
        // The first change is valid and stands before the refused one, so the "1:1" checked below
        // shows that the whole save was undone.
        ServiceMappings::save(db, {{Kind::Payroll, 1, 2}, {Kind::Payroll, 101, 1}});
        // Reached only if the save did not throw; without it the test would pass over a total that
        // was mapped.
        QFAIL("a payroll total was mapped");
    } catch (const KovError& e) {
        QCOMPARE(e.text(),
                 QStringLiteral("Услуга зарплаты 101 — итог зарплаты: ее часы уже учтены по услугам, "
                                "сопоставить ее услуге расчета нельзя"));
    }
    QVERIFY(mappings(db, Kind::Payroll).contains(QStringLiteral("1:1")));
    QVERIFY(mappings(db, Kind::Payroll).contains(QStringLiteral("101:-")));
}

void TestAdmin::administratorIsKept_data() {
    QTest::addColumn<QStringList>("before"); // NAME:status
    QTest::addColumn<QString>("operation");  // "remove NAME" or "status NAME N"
    QTest::addColumn<QString>("signedIn");
    QTest::addColumn<QString>("refusal"); // part of the message; empty when allowed
    QTest::addColumn<QStringList>("after");

    const QStringList one{"ADMIN:0", "USER:1"};
    const QStringList two{"ADMIN:0", "BOSS:0", "USER:1"};
    // With nobody signed in, the rule about oneself cannot apply, so the refusal must come from
    // the rule about the last user of status 0.
    QTest::newRow("remove the last administrator") << one << "remove ADMIN"
                                                   << ""
                                                   << "последний" << one;
    QTest::newRow("demote the last administrator") << one << "status ADMIN 1"
                                                   << ""
                                                   << "последний" << one;
    // Setting status 0 again takes nothing away, so it is allowed even to the last administrator
    // and even for oneself.
    QTest::newRow("last administrator keeps status 0") << one << "status ADMIN 0"
                                                       << "ADMIN"
                                                       << "" << one;
    QTest::newRow("remove one of two administrators") << two << "remove BOSS"
                                                      << "ADMIN"
                                                      << "" << QStringList{"ADMIN:0", "USER:1"};
    QTest::newRow("demote one of two administrators") << two << "status BOSS 5"
                                                      << "ADMIN"
                                                      << "" << QStringList{"ADMIN:0", "BOSS:5", "USER:1"};
    // BOSS also has status 0, so the rule about the last administrator would let this pass; the
    // refusal comes from the rule about oneself.
    QTest::newRow("remove oneself") << two << "remove ADMIN"
                                    << "ADMIN"
                                    << "самого себя" << two;
    // Names are matched without regard to case; otherwise typing one's own name in small letters
    // would get round the rule.
    QTest::newRow("remove oneself, typed in lower case") << two << "remove admin"
                                                         << "ADMIN"
                                                         << "самого себя" << two;
    QTest::newRow("demote oneself") << two << "status ADMIN 1"
                                    << "ADMIN"
                                    << "самому себе" << two;
    QTest::newRow("remove an ordinary user") << one << "remove USER"
                                             << "ADMIN"
                                             << "" << QStringList{"ADMIN:0"};
    QTest::newRow("promote an ordinary user") << one << "status USER 0"
                                              << "ADMIN"
                                              << "" << QStringList{"ADMIN:0", "USER:0"};
    QTest::newRow("remove an unknown user") << one << "remove NOBODY"
                                            << ""
                                            << "не найден" << one;
    QTest::newRow("status of an unknown user") << one << "status NOBODY 0"
                                               << ""
                                               << "не найден" << one;
}

void TestAdmin::administratorIsKept() {
    QFETCH(QStringList, before);
    QFETCH(QString, operation);
    QFETCH(QString, signedIn);
    QFETCH(QString, refusal);
    QFETCH(QStringList, after);
    TestDatabase database;
    // The user table is closed to the work account, so the test needs the administrator's
    // connection.
    const QSqlDatabase admin = database.admin();
    // Written straight into the table, so the starting state does not depend on the rules under
    // test. "USER:1" is cut at the colon into the name and the status.
    for (const QString& u : before)
        runQuery(admin, QStringLiteral("insert into sprrfp (usr,pass,sts) values(:u,'x',:s)"),
                 {{"u", u.section(':', 0, 0)}, {"s", u.section(':', 1).toInt()}});

    const QStringList words = operation.split(' ');
    // Stays empty when nothing is thrown. A row that expects a refusal then fails too, because an
    // empty message does not contain the expected words.
    QString message;
    try {
        if (words[0] == QLatin1String("remove"))
            UserAccounts::remove(admin, words[1], signedIn);
        else
            UserAccounts::setStatus(admin, words[1], words[2].toInt(), signedIn);
    } catch (const KovError& e) {
        message = e.text();
    }
    if (refusal.isEmpty())
        QCOMPARE(message, QString());
    else
        QVERIFY2(message.contains(refusal), qPrintable(message));
    // Compared after a refusal as well: the whole list must be as before, not just the user the
    // operation named.
    QCOMPARE(users(admin), after);
    // A transaction left open by a refusal would hold up later work on the same connection.
    QVERIFY(!TransactionScope::isOpen(admin));
}

void TestAdmin::namesWithControlCharactersAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored"); // empty when refused
    QTest::newRow("line break inside") << QStringLiteral("IVAN\nOV") << QString();
    // The name is trimmed of blanks around it, and a line break at the end counts as white space
    // too. It must be refused and not quietly trimmed away, so the check has to see the name as
    // typed.
    QTest::newRow("line break at the end") << QStringLiteral("IVANOV\n") << QString();
    QTest::newRow("carriage return") << QStringLiteral("IVANOV\r") << QString();
    QTest::newRow("tab at the start") << QStringLiteral("\tIVANOV") << QString();
    QTest::newRow("C0 control") << QStringLiteral("IVA\x01NOV") << QString();
    QTest::newRow("escape") << QStringLiteral("IVA\x1bNOV") << QString();
    QTest::newRow("DEL") << QStringLiteral("IVANOV\x7f") << QString();
    QTest::newRow("C1 control") << QStringLiteral("IVANOV") + QChar(0x85) << QString();
    // These are format characters, not controls, and they do not show on the screen: this name
    // looks like ADMIN but is another string. The override below makes NIMDA read as ADMIN.
    QTest::newRow("zero-width space") << QStringLiteral("ADMIN\u200b") << QString();
    QTest::newRow("right-to-left override") << QStringLiteral("\u202eNIMDA") << QString();
    QTest::newRow("byte order mark") << QStringLiteral("\ufeffADMIN") << QString();
    QTest::newRow("blanks around are trimmed") << QStringLiteral("  ivanov ") << QStringLiteral("IVANOV");
    // Upper case must work beyond Latin letters, since names are stored and compared in that form.
    QTest::newRow("Cyrillic name") << QStringLiteral("Иванов") << QStringLiteral("ИВАНОВ");
}

void TestAdmin::namesWithControlCharactersAreRefused() {
    QFETCH(QString, name);
    QFETCH(QString, stored);
    TestDatabase database;
    const QSqlDatabase admin = database.admin();
    QString message;
    try {
        UserAccounts::add(admin, name, 1, QStringLiteral("pw"));
    } catch (const KovError& e) {
        message = e.text();
    }
    if (stored.isEmpty()) {
        QVERIFY2(message.contains(QStringLiteral("управляющие или невидимые символы")), qPrintable(message));
        // The table starts empty, so an empty list shows that the refused name was not stored in
        // any shape, trimmed or cut.
        QCOMPARE(users(admin), QStringList{});
    } else {
        QCOMPARE(message, QString());
        QCOMPARE(users(admin), QStringList{stored + QStringLiteral(":1")});
    }
}

void TestAdmin::accessWindowMaintainsUsers() {
    SessionFixture session;
    const QSqlDatabase sys = Connections::connSYS();
    UserAccounts::add(sys, QStringLiteral("ADMIN"), 0, QStringLiteral("admin"));
    // Written directly to get a password in clear text, since an account added through
    // UserAccounts shows as "зашифрован". The window must tell the two apart, and the password
    // change below starts from this one.
    runQuery(sys, QStringLiteral("insert into sprrfp (usr,pass,sts) values('OLD','plain',3)"));
    // The session's sign-in sets just a status. The rules about oneself compare names, so the name
    // has to be given here.
    c_p->UserName = QStringLiteral("ADMIN");

    ScriptedMessages messages;
    TfmAccess window;
    window.load();
    QCOMPARE(modelUsers(window.model()), (QStringList{"ADMIN:0", "OLD:3"}));
    QCOMPARE(window.model()->item(0, 1)->text(), QStringLiteral("0 — администратор"));
    QCOMPARE(window.model()->item(1, 1)->text(), QStringLiteral("3 — пользователь"));
    QCOMPARE(window.model()->item(0, 2)->text(), QStringLiteral("зашифрован"));
    QCOMPARE(window.model()->item(1, 2)->text(), QStringLiteral("не зашифрован"));

    // A password is typed twice; mismatched or empty entries write nothing.
    QVERIFY(!window.addUser(QStringLiteral("petrov"), 1, QStringLiteral("one"), QStringLiteral("two")));
    QVERIFY(!window.addUser(QStringLiteral("petrov"), 1, QString(), QString()));
    // The two passwords agree, so this attempt fails on the tab in the name. The engine's refusal
    // must reach the user as an error message like the others, which makes three.
    QVERIFY(!window.addUser(QStringLiteral("pet\trov"), 1, QStringLiteral("pw"), QStringLiteral("pw")));
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error).size(), 3);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error).first(), QStringLiteral("Пароли не совпадают"));
    QCOMPARE(users(sys), (QStringList{"ADMIN:0", "OLD:3"}));

    QVERIFY(
        window.addUser(QStringLiteral("petrov"), 1, QStringLiteral("Секрет-1"), QStringLiteral("Секрет-1")));
    // The new user becomes the current row under the stored, upper-case name and not under the
    // name as typed.
    QCOMPARE(window.currentUser(), QStringLiteral("PETROV"));
    // Signing in through the real check shows that the hash written by the window is the one the
    // login expects, here with Cyrillic letters in the password.
    std::optional<LoginOutcome> login = checkLogin(sys, QStringLiteral("PETROV"), QStringLiteral("Секрет-1"));
    QVERIFY(login);
    QCOMPARE(login->status, 1);

    // A new password replaces the clear one with its hash.
    messages.clear();
    // The two entries differ in case alone and count as different. The old password must then
    // still work.
    QVERIFY(!window.changePassword(QStringLiteral("OLD"), QStringLiteral("new"), QStringLiteral("New")));
    QVERIFY(checkLogin(sys, QStringLiteral("OLD"), QStringLiteral("plain")));
    QVERIFY(window.changePassword(QStringLiteral("OLD"), QStringLiteral("new"), QStringLiteral("new")));
    QVERIFY(!checkLogin(sys, QStringLiteral("OLD"), QStringLiteral("plain")));
    QVERIFY(checkLogin(sys, QStringLiteral("OLD"), QStringLiteral("new")));
    // The row is looked up by name, because positions may have moved since PETROV was added.
    QCOMPARE(window.model()->item(window.model()->findItems("OLD").first()->row(), 2)->text(),
             QStringLiteral("зашифрован"));

    // The signed-in administrator can neither delete nor demote themselves, even with another one about;
    // the deletion is refused without a question.
    QVERIFY(window.changeStatus(QStringLiteral("PETROV"), 0));
    // PETROV has status 0 by now, so ADMIN is not the last administrator and both refusals below
    // rest on the rule about oneself. Clearing leaves only their messages to compare.
    messages.clear();
    QVERIFY(!window.deleteUser(QStringLiteral("ADMIN")));
    QVERIFY(!window.changeStatus(QStringLiteral("ADMIN"), 2));
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error),
             (QStringList{QStringLiteral("Нельзя удалить самого себя"),
                          QStringLiteral("Нельзя изменить статус самому себе")}));
    QCOMPARE(messages.texts(ScriptedMessages::Kind::YesNo), QStringList{});

    // Deleting asks first; No keeps the user.
    messages.answers << TMessages::Answer::No;
    QVERIFY(!window.deleteUser(QStringLiteral("OLD")));
    messages.answers << TMessages::Answer::Yes;
    QVERIFY(window.deleteUser(QStringLiteral("OLD")));
    // The window's list and the table are compared separately: a deletion must show in the grid
    // without loading the window again by hand.
    QCOMPARE(modelUsers(window.model()), (QStringList{"ADMIN:0", "PETROV:0"}));
    QCOMPARE(users(sys), (QStringList{"ADMIN:0", "PETROV:0"}));
}

void TestAdmin::userDeletionRefusedBeforeQuestion_data() {
    QTest::addColumn<QString>("signedIn");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("refusal");
    // Nobody is signed in and the name is typed in small letters, while the message gives the
    // stored form ADMIN.
    QTest::newRow("the last user of status 0")
        << ""
        << "admin"
        << "ADMIN — последний пользователь со статусом 0 (администратор); его удалить нельзя";
    // The signed-in name and the one to delete differ in case on purpose; they still count as the
    // same user.
    QTest::newRow("oneself") << "Petrov"
                             << "PETROV"
                             << "Нельзя удалить самого себя";
    QTest::newRow("a user not in the table") << "ADMIN"
                                             << "NOBODY"
                                             << "Пользователь NOBODY не найден";
    QTest::newRow("a user who may go") << "ADMIN"
                                       << "PETROV"
                                       << "";
}

// What the rules refuse is said at once, with no question before it; only a deletion they allow is asked
// about, and answering No keeps the user.
void TestAdmin::userDeletionRefusedBeforeQuestion() {
    QFETCH(QString, signedIn);
    QFETCH(QString, deleted);
    QFETCH(QString, refusal);
    SessionFixture session;
    const QSqlDatabase sys = Connections::connSYS();
    UserAccounts::add(sys, QStringLiteral("ADMIN"), 0, QStringLiteral("admin"));
    UserAccounts::add(sys, QStringLiteral("PETROV"), 1, QStringLiteral("pw"));
    c_p->UserName = signedIn;
    ScriptedMessages messages;
    TfmAccess window;
    window.load();
    // Queued in each row of the table, so the deletion returns false and keeps the users in all of
    // them. What tells the rows apart is the kind of message: a refused deletion leaves this
    // answer unused.
    messages.answers << TMessages::Answer::No;
    QVERIFY(!window.deleteUser(deleted));
    if (refusal.isEmpty()) {
        QCOMPARE(messages.texts(ScriptedMessages::Kind::YesNo), QStringList{"Удалить пользователя PETROV?"});
        QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{});
    } else {
        QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{refusal});
        QCOMPARE(messages.texts(ScriptedMessages::Kind::YesNo), QStringList{});
    }
    QCOMPARE(users(sys), (QStringList{"ADMIN:0", "PETROV:1"}));
}

void TestAdmin::workAccountCannotReadUsers() {
    TestDatabase database;
    UserAccounts::add(database.admin(), QStringLiteral("ADMIN"), 0, QStringLiteral("admin"));
    // The same database through the account of everyday work. Reading the user table, by way of
    // the engine or by a plain query, fails in the database itself and not by a check in the
    // program.
    const QSqlDatabase work = database.user();
    QVERIFY_THROWS_EXCEPTION(DbError, UserAccounts::list(work));
    QVERIFY_THROWS_EXCEPTION(DbError, runQuery(work, QStringLiteral("select pass from sprrfp")));
    QVERIFY_THROWS_EXCEPTION(KovError,
                             UserAccounts::add(work, QStringLiteral("INTRUDER"), 0, QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(KovError, UserAccounts::remove(work, QStringLiteral("ADMIN")));
    // Read back as administrator, since the work account cannot look: the attempts neither added
    // INTRUDER nor removed ADMIN.
    QCOMPARE(users(database.admin()), QStringList{"ADMIN:0"});
}

void TestAdmin::kovctlUserKeepsTheRules() {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("users.fdb"));
    // kovctl runs as a separate process and opens the file itself, so the test makes a plain
    // database file and keeps no connection of its own to it.
    createEmbeddedDatabase(db);
    // The password is read from standard input as one line, so it does not appear among the
    // arguments. The name is typed in small letters and is ADMIN from here on.
    QCOMPARE(runKovctl(db, {"user", "add", "admin", "--status", "0"}, "admin\n").exitCode, 0);

    const KovctlResult tab = runKovctl(db, {"user", "add", "bad\tname", "--status", "1"}, "pw\n");
    QCOMPARE(tab.exitCode, 1);
    QVERIFY2(tab.err.contains(QStringLiteral("управляющие или невидимые символы")), qPrintable(tab.err));
    const KovctlResult newline = runKovctl(db, {"user", "add", "bad\n", "--status", "1"}, "pw\n");
    QCOMPARE(newline.exitCode, 1);

    const KovctlResult removeLast = runKovctl(db, {"user", "delete", "ADMIN"});
    QCOMPARE(removeLast.exitCode, 1);
    QVERIFY2(removeLast.err.contains(QStringLiteral("последний")), qPrintable(removeLast.err));
    const KovctlResult demoteLast = runKovctl(db, {"user", "status", "admin", "--status", "1"});
    QCOMPARE(demoteLast.exitCode, 1);
    // Exit code 2 stands for a command that is not complete, and 1 for one that was understood and
    // refused.
    QCOMPARE(runKovctl(db, {"user", "status", "ADMIN"}).exitCode, 2); // no status given

    // The steps build on one another. BOSS is raised to status 0, which allows ADMIN to be
    // demoted. Now BOSS is the last administrator and cannot be deleted, while ADMIN, refused
    // before, can.
    QCOMPARE(runKovctl(db, {"user", "add", "boss", "--status", "2"}, "boss\n").exitCode, 0);
    QCOMPARE(runKovctl(db, {"user", "status", "BOSS", "--status", "0"}).exitCode, 0);
    const KovctlResult demote = runKovctl(db, {"user", "status", "ADMIN", "--status", "4"});
    QVERIFY2(demote.exitCode == 0, qPrintable(demote.err));
    QCOMPARE(runKovctl(db, {"user", "delete", "BOSS"}).exitCode, 1);
    QCOMPARE(runKovctl(db, {"user", "delete", "ADMIN"}).exitCode, 0);
    QCOMPARE(runKovctl(db, {"user", "delete", "ADMIN"}).exitCode, 1); // gone

    const KovctlResult list = runKovctl(db, {"user", "list"});
    QCOMPARE(list.exitCode, 0);
    // One line per user with tabs between name, status and the state of the password. Reading it
    // this way is one reason a tab in a name would do harm.
    QCOMPARE(list.out, QStringList{QStringLiteral("BOSS\t0\tхеш")});
}

void TestAdmin::administratorMenuOpensBothWindows() {
    SessionFixture session;
    // The session keeps the fixture's default status 0, the administrator's, and the menu items
    // are expected to be enabled for it.
    smallInstitution(session.conn());
    TfmMain main;
    const QList<std::pair<QString, QString>> items{
        {QStringLiteral("Управление доступом"), QStringLiteral("TfmAccess")},
        {QStringLiteral("Настройки отчетности"), QStringLiteral("TfmReportSettings")}};
    for (const auto& [caption, windowClass] : items) {
        QAction* item = main.item(caption);
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        QString opened;
        // The window is modal: look at it from the event loop it runs, then close it.
        QTimer::singleShot(0, [&opened] {
            // If no window opens, the name stays empty and the comparison below fails.
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        // Catches messages shown while the window loads or closes, which would otherwise wait for
        // a click.
        ScriptedMessages messages;
        item->trigger();
        QCOMPARE(opened, windowClass);
        QCOMPARE(messages.texts(), QStringList{});
    }
}

// Creates the application object that widgets need and runs the private slots. The moc file is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestAdmin)
#include "test_admin.moc"
