// The data-entry windows: the service composition ("Ввод услуг") and the worked hours ("Ввод отработанных
// часов"), and the engine under them. A small institution in March 2019 with February and May around it.
#include "support/InstitutionGenerator.h"
#include "support/ScriptedMessages.h"
#include "support/SessionFixture.h"

#include "engine/core/Db.h"
#include "engine/entry/EntryMonth.h"
#include "engine/entry/ServiceComposition.h"
#include "engine/entry/WorkedHours.h"
#include "windows/entry/EntryPanel.h"
#include "windows/entry/Ezpls.h"
#include "windows/entry/Ezpmt.h"
#include "windows/forms/EditableTableModel.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/MonthField.h"
#include "windows/forms/QueryGrid.h"

#include <QAbstractItemModelTester>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>

namespace {
// The fixture has rows for these three months only. April 2019 therefore serves as the empty month
// in tests that need a window without employees. May is the latest month with compositions, and
// March is the only month with hours, so the two windows open on different months by themselves.
const QDate February(2019, 2, 1);
const QDate March(2019, 3, 1);
const QDate May(2019, 5, 1);
// Compared as a whole text, so a change of wording in the windows has to be made here too. Both
// entry windows are expected to show it, once per attempt, when an action has no focused record to
// work on.
const QString NothingSelected = QStringLiteral("Не выбрана ни одна запись!");

// Subdivisions 1 (the institution), 2 and 3 under it; employees:
//   11 Андреев (2): March services 1, 2 with a position, 101 = 167.5 hours, 80 hours on service 1;
//                   February 1, 4; May 5
//   12 Борисова (2): March only service 3 with a position; 101 = 168
//   13 Васильев (3): March only an imported row of service 100 (a position, no service below 100), 150 hours
//                    under 100, no payroll total; February 2, 5
//   14 Григорьева (3): March service 1 without a position (added by hand)
//   15 Дмитриев (3): March only the payroll total, 160
void fillInstitution(const QSqlDatabase& db) {
    // The numbers are chosen to disagree: Андреев's 80 hours on service 1 fall 87.5 short of his
    // payroll total of 167.5, which the running total test then types in. Changing a row here
    // shifts the expected lists and counts of many tests below, as most of them spell out the
    // fixture's keys.
    const char* const rows[] = {
        "insert into otzkpn (kp,owner,tn,sname,fname) values(1,0,0,'Учреждение','Учреждение')",
        "insert into otzkpn (kp,owner,tn,sname,fname) values(2,1,0,'Отдел А','Отдел А')",
        "insert into otzkpn (kp,owner,tn,sname,fname) values(3,1,0,'Отдел Б','Отдел Б')",
        "insert into otzkpn (kp,owner,tn,sname,fname) values(11,2,101,'Андреев А.А.','Андреев')",
        "insert into otzkpn (kp,owner,tn,sname,fname) values(12,2,102,'Борисова Б.Б.','Борисова')",
        "insert into otzkpn (kp,owner,tn,sname,fname) values(13,3,103,'Васильев В.В.','Васильев')",
        "insert into otzkpn (kp,owner,tn,sname,fname) values(14,3,104,'Григорьева Г.Г.','Григорьева')",
        "insert into otzkpn (kp,owner,tn,sname,fname) values(15,3,105,'Дмитриев Д.Д.','Дмитриев')",
        "insert into sprkd (kd,nm) values(1,'Методист')",
        "insert into sprkd (kd,nm) values(2,'Хормейстер')",
        "insert into sprusl (usl,nm) values(1,'Клубные формирования')",
        "insert into sprusl (usl,nm) values(2,'Массовые мероприятия')",
        "insert into sprusl (usl,nm) values(3,'Концерты')",
        "insert into sprusl (usl,nm) values(4,'Платные услуги')",
        "insert into sprusl (usl,nm) values(5,'Кинопоказ')",
        "insert into sprusl (usl,nm) values(100,'')",
        "insert into sprusl (usl,nm) values(101,'')",
        "insert into sprusl (usl,nm) values(102,'')",
        "insert into lsusl (kp,fd,usl,k,kd) values(11,'2019-03-01',1,1,1)",
        "insert into lsusl (kp,fd,usl,k,kd) values(11,'2019-03-01',2,1,1)",
        "insert into lsusl (kp,fd,usl,k,kd) values(12,'2019-03-01',3,1,2)",
        "insert into lsusl (kp,fd,usl,k,kd) values(13,'2019-03-01',100,1,1)",
        "insert into lsusl (kp,fd,usl) values(14,'2019-03-01',1)",
        "insert into lsusl (kp,fd,usl,k,kd) values(11,'2019-02-01',1,1,1)",
        "insert into lsusl (kp,fd,usl,k,kd) values(11,'2019-02-01',4,1,1)",
        "insert into lsusl (kp,fd,usl,k,kd) values(13,'2019-02-01',2,1,1)",
        "insert into lsusl (kp,fd,usl,k,kd) values(13,'2019-02-01',5,1,1)",
        "insert into lsusl (kp,fd,usl,k,kd) values(11,'2019-05-01',5,1,1)",
        "insert into mtusl (kp,fd,usl,hoursd) values(11,'2019-03-01',101,167.5)",
        "insert into mtusl (kp,fd,usl,hoursd) values(11,'2019-03-01',1,80)",
        "insert into mtusl (kp,fd,usl,hoursd) values(12,'2019-03-01',101,168)",
        "insert into mtusl (kp,fd,usl,hoursd) values(13,'2019-03-01',100,150)",
        "insert into mtusl (kp,fd,usl,hoursd) values(15,'2019-03-01',101,160)",
    };
    // The literals hold Cyrillic names as UTF-8 bytes, so each is converted with fromUtf8 before
    // it reaches the database.
    for (const char* sql : rows)
        runQuery(db, QString::fromUtf8(sql));
}

// The rows of a query, each as its values joined by blanks (dates as yyyy-MM-dd, numbers shortest).
QStringList rows(const QString& sql, std::initializer_list<Binding> values = {}) {
    // Reads through dm->conn(), the connection the tests also hand to the engine classes, so a
    // check sees the rows as that connection sees them.
    QSqlQuery q = runQuery(dm->conn(), sql, values);
    QStringList result;
    while (q.next()) {
        // The null test has to come first: a null number would otherwise convert to 0, and a row
        // without a position would look like one of position 0. With it a pair of kd 1 and k null
        // reads "1 NULL". Doubles are written with QString::number's default of six significant
        // digits, so 167.5 stays "167.5" and 168.0 becomes "168"; a longer value would come out
        // rounded.
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            fields << (v.isNull()                               ? QStringLiteral("NULL")
                       : v.metaType().id() == QMetaType::QDate  ? v.toDate().toString(Qt::ISODate)
                       : v.metaType().id() == QMetaType::Double ? QString::number(v.toDouble())
                                                                : v.toString());
        }
        result << fields.join(QLatin1Char(' '));
    }
    // A statement that finds nothing gives an empty list, which is what the tests compare with
    // when they expect no rows.
    return result;
}

// Takes fd literally, without moving it to the first of the month, so a caller has to pass the
// first day to find anything. The imported row of service 100 is included, unlike in the window's
// grid, and the order is numeric: "100" comes after "5".
QStringList composition(int kp, const QDate& fd = March) {
    return rows(QStringLiteral("select usl from lsusl where kp=:kp and fd=:fd order by usl"),
                {{"kp", kp}, {"fd", fd}});
}

// The whole table as a snapshot. Tests take it before an operation and compare it afterwards,
// which also catches a row written for another employee or another month.
QStringList allCompositions() {
    return rows(QStringLiteral("select kp,fd,usl,kd from lsusl order by kp,fd,usl"));
}

// The same kind of snapshot for the hours. It includes hoursd, so an overwritten value shows up as
// well as an added or deleted row.
QStringList allHours() {
    return rows(QStringLiteral("select kp,fd,usl,hoursd from mtusl order by kp,fd,usl"));
}

// A column of a model, as text; empty for SQL null.
QStringList column(const QAbstractItemModel* model, int c) {
    // Uses the edit role, so the tests compare the cell's value and not the text it is painted
    // with: hours of 80 read "80" whatever the number format of the grid.
    QStringList values;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QVariant v = model->index(r, c).data(Qt::EditRole);
        values << (v.isNull() ? QString() : v.toString());
    }
    return values;
}

// Returns the first match, which matters for an employee who is listed twice under two positions.
// The comparison is between variants, so an int key also matches a column that the driver delivers
// as a wider integer. Callers have to deal with -1 when the value is not there.
int rowOf(const QAbstractItemModel* model, int c, const QVariant& value) {
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, c).data(Qt::EditRole) == value)
            return r;
    return -1;
}

// Types a text into the month field and leaves it, as Tab does.
void leaveMonth(MonthField* field, const QString& text) {
    // setText only puts the text in; it is the focus leaving that makes the field parse it. The
    // event is sent, not posted, so the field, the window's month and its lists are already up to
    // date when this returns. No window has to be shown or hold the real focus, and the event may
    // live on the stack because sendEvent does not take it over.
    field->setText(text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &out);
}

// Makes the database refuse a row, with its own message: inserts into `table` of service `usl`.
void refuseInserts(SessionFixture& session, const QString& table, int usl) {
    // The objects are created through the admin connection, apart from the one under test. Call
    // this after fillInstitution: the fixture itself inserts rows of services 1, 4 and 5, which
    // the trigger would turn away.
    QSqlDatabase adm = session.database.admin();
    // The exception has to exist before the trigger that names it. Its text is what the tests
    // later look for in the DbError or in the message shown.
    runQuery(adm, QStringLiteral("create exception entry_refused 'Строка отклонена базой'"));
    // The first arg() fills both places of %1, giving for instance lsusl_refuse on lsusl, and the
    // second fills %2 with the service. The trigger fires on updates too; the hours test needs
    // that, since Андреев's row for service 1 is there already and typing over it is an update.
    runQuery(adm, QStringLiteral("create trigger %1_refuse for %1 before insert or update as begin "
                                 "if (new.usl = %2) then exception entry_refused; end")
                      .arg(table)
                      .arg(usl));
    // Gives USR_KOV the use of the exception, which the admin connection created.
    runQuery(adm, QStringLiteral("grant usage on exception entry_refused to USR_KOV"));
}

// The employee list of a window focused on an employee.
void focusEmployee(EmployeeList* list, int kp) {
    // The employee's key is in column 0 of the list, which the grid does not show. After the call
    // the window's second grid already holds this employee's rows, so tests read it at once.
    const int row = rowOf(list->model(), 0, kp);
    // In a helper QVERIFY2 returns from the helper only. The test is marked as failed but goes on
    // in the caller, so later failures in the same run may just follow from this one.
    QVERIFY2(row >= 0, qPrintable(QString::number(kp)));
    list->focusRow(row);
}

// For the service grid and the dictionary grid alike, as both have the code in column 0. It sets
// the current cell, which is what the add and remove buttons act on.
void focusCode(KovGrid* grid, int usl) {
    const int row = rowOf(grid->model(), 0, usl);
    QVERIFY2(row >= 0, qPrintable(QString::number(usl)));
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

// The service composition window opened on March 2019.
struct CompositionWindow {
    // The window is declared first because the testers are built on its models; members are
    // destroyed in reverse order, so the testers go before the models they watch.
    Tfmezpls w;
    // The testers are attached before load() and stay for the whole test. Every reset or change of
    // a model that breaks the rules of Qt's item models is then reported as a failure of the test
    // that caused it.
    QAbstractItemModelTester employees{w.qryZpu};
    QAbstractItemModelTester services{w.qryZpu1};
    QAbstractItemModelTester dictionary{w.qryZpu2};
    CompositionWindow() {
        // load() reads the month and the lists from the database, so the session and the fixture
        // rows have to be in place before this struct is created. It opens on May; the step to
        // March follows.
        w.load();
        leaveMonth(w.dt1, QStringLiteral("03.2019"));
    }
};

// The worked hours window opened on March 2019.
struct HoursWindow {
    // Only the two models with changing rows are watched here. As above, the window comes first so
    // that it outlives the testers.
    Tfmezpmt w;
    QAbstractItemModelTester employees{w.qryZpu};
    QAbstractItemModelTester hours{w.qryZpu1};
    HoursWindow() {
        w.load();
        leaveMonth(w.dt1, QStringLiteral("03.2019"));
    }
    // Types into the hours cell of a service as the grid's editor hands it on.
    bool type(int usl, const QVariant& text) {
        // Column 2 holds the hours. The result is that of setData: false when the text is no valid
        // number of hours, but true when the database turned the row down. The write happens
        // within the call, whereas messages and the running total arrive with processQueued().
        const int row = rowOf(w.qryZpu1, 0, usl);
        return w.qryZpu1->setData(w.qryZpu1->index(row, 2), text, Qt::EditRole);
    }
    // The cell as the model holds it now, which need not be what is stored: after a refused write
    // it is still the typed value. Null means the employee has no hours for the service.
    QVariant shown(int usl) const { return w.qryZpu1->value(rowOf(w.qryZpu1, 0, usl), 2); }
};

// Delivers what the windows have posted to themselves, such as queued calls that show a message or
// refresh the running total. It runs no event loop. Tests call it before they check messages,
// because a check made earlier would pass without having seen anything.
void processQueued() {
    QCoreApplication::sendPostedEvents();
}

// The employee lists in their direct form: every composition or hours row joined to its names, then
// grouped. The windows' statements must give the same rows.
const QString DirectCompositionEmployees =
    QStringLiteral("select ls.kp, kpn.sname, kpn.tn, kd.nm from lsusl ls "
                   "left join otzkpn kpn on kpn.kp=ls.kp left join sprkd kd on kd.kd=ls.kd "
                   "where ls.fd=:fd and (kpn.owner=:owner or 0=:md) and ls.kd is not null "
                   "group by ls.kp, kpn.sname, kpn.tn, kd.nm order by kpn.sname");
// The joins multiply before the grouping folds them: Андреев's two March rows of hours meet his
// two services and give four rows, which become one because name, number and position agree. Left
// joins keep someone with hours but no position, or with no row in otzkpn at all. Owners are
// compared directly, without walking a subtree, so both forms can only agree for a subdivision
// whose employees hang right under it.
const QString DirectHoursEmployees =
    QStringLiteral("select mt.kp, kpn.sname, kpn.tn, kd.nm from mtusl mt "
                   "left join otzkpn kpn on kpn.kp=mt.kp "
                   "left join lsusl ls on ls.kp=mt.kp and ls.fd=mt.fd and ls.kd is not null "
                   "left join sprkd kd on kd.kd=ls.kd "
                   "where mt.fd=:fd and (kpn.owner=:owner or 0=:md) "
                   "group by mt.kp, kpn.sname, kpn.tn, kd.nm order by kpn.sname");

// The rows of a list as "sname|kp|tn|nm", in the statement's order; rows of one name are sorted among
// themselves, as the order by name leaves them in any order.
QStringList listRows(const QString& sql, const QVariantMap& params) {
    // The sequence of names is kept as the statement gave it, so a wrong order by name still fails
    // the comparison; only rows under one name are brought into a fixed order.
    QSqlQuery q = QueryGrid::run(dm->conn(), sql, params);
    QList<QStringList> groups;
    QString lastName;
    while (q.next()) {
        const QString name = q.value(1).toString();
        // The empty test is needed besides the comparison. Someone without a name converts to an
        // empty string, which equals the initial lastName; if he came first, no group would exist
        // yet and last() would have nothing to return.
        if (groups.isEmpty() || name != lastName)
            groups.append(QStringList());
        lastName = name;
        // One row reads "Андреев А.А.|11|101|Методист". A missing position is written as NULL, so
        // it cannot be confused with a position whose name is empty.
        groups.last() << name + QLatin1Char('|') + q.value(0).toString() + QLatin1Char('|') +
                             q.value(2).toString() + QLatin1Char('|') +
                             (q.value(3).isNull() ? QStringLiteral("NULL") : q.value(3).toString());
    }
    QStringList rows;
    // Sorts each group by itself and then joins the groups in their original sequence.
    for (QStringList& g : groups) {
        g.sort();
        rows << g;
    }
    return rows;
}
} // namespace

// A test that needs the database makes its own SessionFixture first and fills it, then sets up
// ScriptedMessages where messages matter, and creates the window last, so that the window is gone
// before the session ends. No test relies on rows left by another. Engine tests call
// ServiceComposition or WorkedHours directly; window tests click and type, then compare both the
// grids and the tables. A slot with a matching _data slot runs once per row of it.
class TestEntry : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this by its name once, before the first test.
    void initTestCase();

    // The month and the filter
    void monthOfADate_data();
    void monthOfADate();
    void monthFieldReadsATypedMonth_data();
    void monthFieldReadsATypedMonth();
    void monthFieldThatKeepsTheDay_data();
    void monthFieldThatKeepsTheDay();
    void everyoneForSubdivisionOne_data();
    void everyoneForSubdivisionOne();

    // The service composition, engine
    void openingMonth_data();
    void openingMonth();
    void employeesOfTheMonth();
    void employeeListsMatchTheirDirectForm();
    void addOne();
    void addAllFillsTheMonth();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void removeTakesAnyRow();
    void copyFromPreviousMonth_data();
    void copyFromPreviousMonth();

    // The service composition window
    void compositionWindowOpens();
    void compositionMonthIsAMonth();
    void refusedMonthKeepsTheMonth();
    void cancelledPickerKeepsTheFilter();
    void compositionWithoutFocusedKeyWritesNothing_data();
    void compositionWithoutFocusedKeyWritesNothing();
    void addAndRemoveInTheWindow();
    void removingTheImportedRowTakesTheEmployeeOff();
    void copyInTheWindow();
    void databaseRefusalIsShown();

    // Worked hours, engine
    void hoursEmployees();
    void postInsertsThenUpdates();
    void postRefusesWhatIsNoHours_data();
    void postRefusesWhatIsNoHours();

    // The worked hours window
    void hoursWindowOpens();
    void payrollTotalFollowsTheEmployee();
    void hoursPerServiceBesideTheTotal();
    void pickedEmployeeFiltersToHisSubdivision();
    void typedHoursAreWritten();
    void hoursMustBeNumbers_data();
    void hoursMustBeNumbers();
    void codeColumnIsReadOnly();
    void hoursWithoutEmployeeWriteNothing();
    void refusedHoursKeepTheTypedValue();
    void hoursMonthIsAMonth();
};

void TestEntry::initTestCase() {
    // The expected texts are in Russian form: month names, a decimal comma as in "167,50", a
    // no-break space between thousands. Setting the default locale keeps them from depending on
    // the machine the tests run on.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

// The cases sit at the edges of a month. From 31 January the previous month lies in another year,
// and 31 has to become the 1st and not be carried into a shorter month; 29 February 2020 exists
// only in a leap year.
void TestEntry::monthOfADate_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("previous");
    QTest::newRow("15 March") << QDate(2019, 3, 15) << March << February;
    QTest::newRow("1 March") << March << March << February;
    QTest::newRow("31 January") << QDate(2019, 1, 31) << QDate(2019, 1, 1) << QDate(2018, 12, 1);
    QTest::newRow("29 February") << QDate(2020, 2, 29) << QDate(2020, 2, 1) << QDate(2020, 1, 1);
    // An invalid date stays invalid in both functions, so callers can use it to mean that there is
    // no month.
    QTest::newRow("no date") << QDate() << QDate() << QDate();
}

void TestEntry::monthOfADate() {
    QFETCH(QDate, date);
    QFETCH(QDate, first);
    QFETCH(QDate, previous);
    // first() and previous() both give a first day, which is the form in which the fixture stores
    // fd.
    QCOMPARE(EntryMonth::first(date), first);
    QCOMPARE(EntryMonth::previous(date), previous);
}

// Each text is tried twice by the test, on the parser alone and in a field. The accepted ones are
// names in several forms and numbers with or without a day, and whatever day is given is dropped.
void TestEntry::monthFieldReadsATypedMonth_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("month"); // invalid: refused
    QTest::newRow("name and year") << "март 2019" << March;
    QTest::newRow("capital, extra blanks") << "  Март   2019 " << March;
    QTest::newRow("as in a date") << "марта 2019" << March;
    QTest::newRow("short name") << "сен 2019" << QDate(2019, 9, 1);
    QTest::newRow("short name with a point") << "сент. 2019" << QDate(2019, 9, 1);
    QTest::newRow("month.year") << "03.2019" << March;
    QTest::newRow("one digit") << "3.2019" << March;
    QTest::newRow("a date of the month") << "15.03.2019" << March;
    QTest::newRow("ISO") << "2019-03-15" << March;
    // "ма" begins both март and май, so the field refuses it; "сен" is accepted because only one
    // month begins that way.
    QTest::newRow("ambiguous name") << "ма 2019" << QDate();
    QTest::newRow("no year") << "март" << QDate();
    QTest::newRow("month 13") << "13.2019" << QDate();
    // The month and the year would do on their own, but a full date has to exist before its month
    // is taken.
    QTest::newRow("30 February") << "30.02.2019" << QDate();
    QTest::newRow("letters") << "абв" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestEntry::monthFieldReadsATypedMonth() {
    QFETCH(QString, typed);
    QFETCH(QDate, month);
    // parse() returns an empty optional for a refused text. It is turned into an invalid date here
    // so that it compares directly with the column of expected months.
    const std::optional<QDate> parsed = MonthField::parse(typed);
    QCOMPARE(parsed.value_or(QDate()), month);

    MonthField field;
    // Setting 31 December shows that an ordinary field reduces a date to its month: if the typed
    // text is refused, the value expected below is 1 December, not the 31st.
    field.setValue(QDate(2018, 12, 31));
    QCOMPARE(field.text(), QStringLiteral("декабрь 2018"));
    // The spies are connected after setValue, so they count only what leaving the field causes.
    QSignalSpy refused(&field, &MonthField::entryRefused);
    QSignalSpy exited(&field, &MonthField::exited);
    leaveMonth(&field, typed);
    // exited comes for refused texts too. A window that reloads on it then reads the month the
    // field has gone back to.
    QCOMPARE(exited.count(), 1);
    QCOMPARE(field.value(), month.isValid() ? month : QDate(2018, 12, 1));
    // The typed text is replaced by the standard form in either case: "3.2019" becomes "март
    // 2019", and "13.2019" becomes "декабрь 2018" again.
    QCOMPARE(field.text(), MonthField::format(field.value()));
    QCOMPARE(refused.count(), month.isValid() ? 0 : 1);
}

// "leave" and "same" both end on June 2019 and differ only in the text. Leaving the shown "июнь
// 2019" untouched keeps the 15th, while "06.2019" counts as a month the user has given and yields
// the 1st.
void TestEntry::monthFieldThatKeepsTheDay_data() {
    QTest::addColumn<QString>("action"); // what the user does after the date was set
    QTest::addColumn<QDate>("value");
    QTest::newRow("nothing: the date set, day included") << "" << QDate(2019, 6, 15);
    QTest::newRow("leaves the field as it is") << "leave" << QDate(2019, 6, 15);
    QTest::newRow("types another month") << "type" << QDate(2019, 5, 1);
    QTest::newRow("types the same month") << "same" << QDate(2019, 6, 1);
    QTest::newRow("steps to the next month") << "up" << QDate(2019, 7, 1);
}

// A field that keeps the day shows the month of the date it is given and gives that date back whole, until
// the user gives a month of his own: then its first day.
void TestEntry::monthFieldThatKeepsTheDay() {
    QFETCH(QString, action);
    QFETCH(QDate, value);
    MonthField field;
    // A new field is empty and shows no month, not even the current one. The same state has to
    // come back after clearValue() at the end.
    QVERIFY(field.isEmpty());
    QCOMPARE(field.text(), QString());
    // Set before the value, so that the field already keeps days when it is given the 15th.
    field.setKeepsDay(true);
    field.setValue(QDate(2019, 6, 15));
    QCOMPARE(field.text(), QStringLiteral("июнь 2019"));
    if (action == QLatin1String("leave"))
        leaveMonth(&field, field.text());
    else if (action == QLatin1String("type"))
        leaveMonth(&field, QStringLiteral("май 2019"));
    else if (action == QLatin1String("same"))
        leaveMonth(&field, QStringLiteral("06.2019"));
    else if (action == QLatin1String("up"))
        QTest::keyClick(&field, Qt::Key_Up);
    QCOMPARE(field.value(), value);
    QCOMPARE(field.text(), MonthField::format(value));
    // Clearing drops the kept day along with the month; a date left behind would show up as a
    // valid value().
    field.clearValue();
    QVERIFY(field.isEmpty());
    QCOMPARE(field.text(), QString());
    QVERIFY(!field.value().isValid());
}

// Subdivision 1 lists the same people as no filter, including 17, whose owners 6 and 5 only lead
// to each other and never up to 1. So 1 means everyone and is not the subtree below 1. Key 11
// belongs to an employee: nobody has him as owner, and he does not list himself.
void TestEntry::everyoneForSubdivisionOne_data() {
    QTest::addColumn<int>("subdivision");
    QTest::addColumn<QStringList>("employees");
    QTest::newRow("none") << 0 << QStringList{"11", "12", "13", "16", "17"};
    QTest::newRow("the institution (1)") << 1 << QStringList{"11", "12", "13", "16", "17"};
    QTest::newRow("a department and its sector") << 2 << QStringList{"11", "12", "16"};
    QTest::newRow("the sector alone") << 4 << QStringList{"16"};
    QTest::newRow("another") << 3 << QStringList{"13"};
    QTest::newRow("owners in a circle") << 5 << QStringList{"17"};
    QTest::newRow("an employee's key") << 11 << QStringList{};
}

// A subdivision lists its whole subtree; owners that run in a circle end, not loop.
void TestEntry::everyoneForSubdivisionOne() {
    QFETCH(int, subdivision);
    QFETCH(QStringList, employees);
    SessionFixture session;
    fillInstitution(dm->conn());
    // Adds sector 4 under department 2, with employee 16 in it, and the ring of 5 and 6 with
    // employee 17 under 6. Filtering on 2 then finds 16 only by going down two levels, and
    // filtering on 5 finds 17 through 6 and has to stop when it meets 5 again.
    for (const char* sql :
         {"insert into otzkpn (kp,owner,tn,sname,fname) values(4,2,0,'Сектор А1','Сектор')",
          "insert into otzkpn (kp,owner,tn,sname,fname) values(5,6,0,'Круг 1','Круг 1')",
          "insert into otzkpn (kp,owner,tn,sname,fname) values(6,5,0,'Круг 2','Круг 2')",
          "insert into otzkpn (kp,owner,tn,sname,fname) values(16,4,106,'Егоров Е.Е.','Егоров')",
          "insert into otzkpn (kp,owner,tn,sname,fname) values(17,6,107,'Жуков Ж.Ж.','Жуков')",
          "insert into lsusl (kp,fd,usl,k,kd) values(16,'2019-03-01',1,1,1)",
          "insert into lsusl (kp,fd,usl,k,kd) values(17,'2019-03-01',1,1,1)"})
        runQuery(dm->conn(), QString::fromUtf8(sql));
    // A day inside the month is given on purpose. The parameters carry the first of the month, and
    // without that the comparison with the stored fd would find nobody.
    const QVariantMap params = EntryFilter::employeeParams(QDate(2019, 3, 15), subdivision);
    QCOMPARE(params.value(QStringLiteral("fd")).toDate(), March);
    QSqlQuery q = prepareQuery(dm->conn(), ServiceComposition::EmployeesSql);
    // The map's keys have no colon, while the placeholders in the statement do, so it is put in
    // front here.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    execQuery(q);
    QStringList listed;
    while (q.next())
        listed << q.value(0).toString();
    // The order counts: the statement sorts by name, and the added employees were named so that
    // their keys come out ascending.
    QCOMPARE(listed, employees);
}

// The months are listed out of order, so the latest date has to win and not the last row inserted.
// A stored 15 June still opens the first of June.
void TestEntry::openingMonth_data() {
    QTest::addColumn<QStringList>("months");
    QTest::addColumn<QDate>("opening");
    QTest::newRow("no compositions") << QStringList{} << QDate();
    QTest::newRow("up to May 2019") << QStringList{"2018-11-01", "2019-05-01", "2019-03-01"}
                                    << QDate(2019, 5, 1);
    QTest::newRow("only December") << QStringList{"2020-12-01"} << QDate(2020, 12, 1);
    QTest::newRow("a day within the month") << QStringList{"2020-06-15", "2020-02-01"} << QDate(2020, 6, 1);
}

// Both entry windows open on the latest month holding data of their kind; the hours window on January
// 2019 when there are none, and payroll totals are no hours of their kind.
void TestEntry::openingMonth() {
    QFETCH(QStringList, months);
    QFETCH(QDate, opening);
    SessionFixture session;
    // For each month this adds a composition, hours under 100 and, a year later, a payroll total
    // under 101. With May 2019 as the latest, a total lies in May 2020; if totals counted as
    // hours, the hours window would open a year too late.
    for (const QString& m : months) {
        const QDate fd = QDate::fromString(m, Qt::ISODate);
        runQuery(dm->conn(), QStringLiteral("insert into lsusl (kp,fd,usl) values(1,:fd,1)"), {{"fd", fd}});
        runQuery(dm->conn(), QStringLiteral("insert into mtusl (kp,fd,usl,hoursd) values(1,:fd,100,8)"),
                 {{"fd", fd}});
        runQuery(dm->conn(), QStringLiteral("insert into mtusl (kp,fd,usl,hoursd) values(1,:fd,101,8)"),
                 {{"fd", fd.addYears(1)}});
    }
    // Without any data the composition gives an invalid date, while the hours give a fixed month,
    // hence the two different expectations for the empty case.
    QCOMPARE(ServiceComposition(dm->conn()).openingMonth(), opening);
    QCOMPARE(WorkedHours(dm->conn()).openingMonth(), opening.isValid() ? opening : QDate(2019, 1, 1));
}

void TestEntry::employeesOfTheMonth() {
    SessionFixture session;
    // The extra rows give Андреев kd 2 on service 5 and kd 3 on service 4. kd 3 carries the same
    // name as his kd 1, so three codes make two lines: the list is grouped by the position's name,
    // not by its code.
    fillInstitution(dm->conn());
    // A second position of Андреев in the month lists him twice; a third one of the same name as the first
    // does not.
    runQuery(dm->conn(), QStringLiteral("insert into lsusl (kp,fd,usl,k,kd) values(11,'2019-03-01',5,1,2)"));
    runQuery(dm->conn(), QStringLiteral("insert into sprkd (kd,nm) values(3,'Методист')"));
    runQuery(dm->conn(), QStringLiteral("insert into lsusl (kp,fd,usl,k,kd) values(11,'2019-03-01',4,1,3)"));
    QSqlQuery q = QSqlQuery(dm->conn());
    QVERIFY(q.prepare(ServiceComposition::EmployeesSql));
    // The statement is prepared and bound by hand here, which pins the names of its three
    // placeholders. As in the direct forms above, md 0 lets every subdivision through.
    q.bindValue(QStringLiteral(":fd"), March);
    q.bindValue(QStringLiteral(":owner"), 0);
    q.bindValue(QStringLiteral(":md"), 0);
    QVERIFY(q.exec());
    QStringList listed;
    while (q.next())
        listed << q.value(1).toString() + QLatin1Char('/') + q.value(2).toString() + QLatin1Char('/') +
                      q.value(3).toString();
    // Григорьева has only a row without a position, Дмитриев none: neither is listed.
    QCOMPARE(listed, (QStringList{"Андреев А.А./101/Методист", "Андреев А.А./101/Хормейстер",
                                  "Борисова Б.Б./102/Хормейстер", "Васильев В.В./103/Методист"}));
}

void TestEntry::employeeListsMatchTheirDirectForm() {
    SessionFixture session;
    // Generated data gives far more combinations than the small fixture, and a statement rewritten
    // for speed or for subtrees has to return the same rows as the plain joins.
    const GeneratedInstitution g = generateInstitution(dm->conn(), 7, InstitutionShape{});
    // Positions with names, two of them alike; some employees under two positions in a month.
    runQuery(dm->conn(), QStringLiteral("insert into sprkd (kd,nm) values(1,'Методист')"));
    runQuery(dm->conn(), QStringLiteral("insert into sprkd (kd,nm) values(2,'Методист')"));
    runQuery(dm->conn(), QStringLiteral("insert into sprkd (kd,nm) values(3,'Хормейстер')"));
    // Only rows that have a position already are changed, and only those of every third service.
    // Employee 6 would get kd 2 on services 3 and 6 and keep his old position on the others, so he
    // is listed under two. Keys divisible by four get kd 0, which is none of the three positions
    // added here.
    runQuery(dm->conn(),
             QStringLiteral("update lsusl set kd=mod(kp,4) where kd is not null and mod(usl,3)=0"));
    // Hours of someone who is in no subdivision.
    runQuery(dm->conn(), QStringLiteral("insert into mtusl (kp,fd,usl,hoursd) values(999999,:fd,101,10)"),
             {{"fd", g.firstMonth}});
    // 0 and 1 stand for everyone. Added to them are the first three rows without a personnel
    // number, which are subdivisions and not employees.
    QList<int> subdivisions{0, 1};
    QSqlQuery owners =
        runQuery(dm->conn(), QStringLiteral("select first 3 kp from otzkpn where tn=0 order by kp"));
    while (owners.next())
        subdivisions << owners.value(0).toInt();
    // Counts the rows compared. Two empty lists are equal as well, so without the minimum at the
    // end the test could pass on data that lists nobody.
    int compared = 0;
    // The first, a middle and the last generated month, each with every filter. The extra hours of
    // 999999 are in the first only.
    for (const QDate& month : {g.firstMonth, g.firstMonth.addMonths(5), g.lastMonth}) {
        for (int subdivision : subdivisions) {
            const QVariantMap params = EntryFilter::employeeParams(month, subdivision);
            const QStringList composition = listRows(ServiceComposition::EmployeesSql, params);
            QCOMPARE(composition, listRows(DirectCompositionEmployees, params));
            const QStringList hours = listRows(WorkedHours::EmployeesSql, params);
            QCOMPARE(hours, listRows(DirectHoursEmployees, params));
            compared += int(composition.size() + hours.size());
        }
    }
    QVERIFY(compared > 200);
}

void TestEntry::addOne() {
    SessionFixture session;
    fillInstitution(dm->conn());
    ServiceComposition c(dm->conn());
    // Under the first day of the month, whatever day is given.
    QVERIFY(c.addOne(11, QDate(2019, 3, 15), 3));
    QCOMPARE(composition(11), (QStringList{"1", "2", "3"}));
    // With the employee's position in the month, so that the month's list keeps showing him.
    QCOMPARE(rows(QStringLiteral("select kd,k from lsusl where kp=11 and fd='2019-03-01' and usl=3")),
             QStringList{"1 NULL"});
    // Present already (an imported row, the one just added): nothing is written.
    const QStringList before = allCompositions();
    // Service 1 came with the fixture and service 3 from the call above; in both cases the result
    // is false and the whole table stays as it was.
    QVERIFY(!c.addOne(11, March, 1));
    QVERIFY(!c.addOne(11, March, 3));
    QCOMPARE(allCompositions(), before);
    // Present only in a later month: added to this one.
    QVERIFY(c.addOne(11, March, 5));
    QCOMPARE(composition(11), (QStringList{"1", "2", "3", "5"}));
}

void TestEntry::addAllFillsTheMonth() {
    SessionFixture session;
    fillInstitution(dm->conn());
    ServiceComposition c(dm->conn());
    // Андреев has 1 and 2 in March; 5 in May and 4 in February do not keep them from March.
    QCOMPARE(c.addAll(11, QDate(2019, 3, 20)), 3);
    QCOMPARE(composition(11), (QStringList{"1", "2", "3", "4", "5"}));
    // One distinct value over all his March rows means that the three new ones took his position
    // too.
    QCOMPARE(rows(QStringLiteral("select distinct kd from lsusl where kp=11 and fd='2019-03-01'")),
             QStringList{"1"});
    QCOMPARE(composition(11, May), QStringList{"5"});
    QCOMPARE(composition(11, February), (QStringList{"1", "4"}));
    // Nothing left to add; services 100 and above are never added.
    QCOMPARE(c.addAll(11, March), 0);
    // Васильев's imported row of 100 does not count as one of the five: all five are added, and
    // the row itself stays.
    QCOMPARE(c.addAll(13, March), 5);
    QCOMPARE(composition(13), (QStringList{"1", "2", "3", "4", "5", "100"}));
}

void TestEntry::failureLeavesNothing_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("add all") << "add all";
    QTest::newRow("copy") << "copy";
}

// Both operations write several rows; one refused row leaves none of them.
void TestEntry::failureLeavesNothing() {
    QFETCH(QString, operation);
    SessionFixture session;
    fillInstitution(dm->conn());
    // Service 5 is refused because both operations reach it: add all for Борисова needs 1, 2, 4
    // and 5, and the copy for Васильев brings 2 and 5 from February.
    refuseInserts(session, QStringLiteral("lsusl"), 5);
    const QStringList before = allCompositions();
    ServiceComposition c(dm->conn());
    try {
        if (operation == QLatin1String("add all"))
            c.addAll(12, March); // 5 is refused, whenever it comes
        else
            c.copyFromPreviousMonth(13, March); // 2 goes in, then 5 is refused
        // Reached only if nothing was thrown; QFAIL records the failure and leaves the test.
        QFAIL("the refused row did not stop the operation");
    } catch (const DbError& e) {
        // The database's own text has to be part of the exception, since that is what a window can
        // show to the user.
        QVERIFY2(e.text().contains(QStringLiteral("Строка отклонена базой")), qPrintable(e.text()));
    }
    // Rows written before the refused one have to be gone again, so the operation has to run as
    // one transaction.
    QCOMPARE(allCompositions(), before);
}

void TestEntry::removeTakesAnyRow() {
    SessionFixture session;
    fillInstitution(dm->conn());
    ServiceComposition c(dm->conn());
    // The result is the number of rows deleted. The 31st is given for the month, and the row of 1
    // March goes, whether it has a position or not.
    QCOMPARE(c.remove(11, QDate(2019, 3, 31), 2), 1); // imported, with a position
    QCOMPARE(c.remove(14, March, 1), 1);              // added by hand
    // He has service 4 only in February. Removing it from March deletes nothing, returns 0 and is
    // no error; the last check confirms that February still has it.
    QCOMPARE(c.remove(11, March, 4), 0);
    QCOMPARE(composition(11), QStringList{"1"});
    QCOMPARE(composition(14), QStringList{});
    QCOMPARE(composition(11, February), (QStringList{"1", "4"}));
}

void TestEntry::copyFromPreviousMonth_data() {
    QTest::addColumn<int>("kp");
    QTest::addColumn<QDate>("month");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("after");     // the employee's services in the month
    QTest::addColumn<QStringList>("positions"); // "usl kd" of his services below 100
    using O = ServiceComposition::CopyOutcome;
    // Васильев's March list counts as empty although row 100 is there, because only services below
    // 100 are looked at. February's 2 and 5 join it, and 100 is left in place.
    QTest::newRow("empty list, February has services")
        << 13 << QDate(2019, 3, 10) << int(O::Copied) << QStringList{"2", "5", "100"}
        << QStringList{"2 1", "5 1"};
    QTest::newRow("list not empty") << 11 << March << int(O::ListNotEmpty) << QStringList{"1", "2"}
                                    << QStringList{"1 1", "2 1"};
    // Дмитриев has a payroll total in March but no composition in February, so there is nothing to
    // take and the month stays empty.
    QTest::newRow("nothing in February")
        << 15 << March << int(O::NothingLastMonth) << QStringList{} << QStringList{};
    // The previous month is found across the turn of the year. Neither month has a position for
    // him, so the copied row has none either.
    QTest::newRow("January takes December")
        << 11 << QDate(2020, 1, 1) << int(O::Copied) << QStringList{"7"} << QStringList{"7 NULL"};
    // The May row has no position, so the copy takes 2 from the imported row of 100 that June
    // already holds. Without this the new row would have a null kd.
    QTest::newRow("a row without a position takes the month's")
        << 15 << QDate(2019, 6, 1) << int(O::Copied) << QStringList{"1", "100"} << QStringList{"1 2"};
    // Key 1 does have a row in February, inserted by the test, so the refusal comes from the key
    // and not from missing data. It is reported with the same outcome as a list that is not empty.
    QTest::newRow("no employee (key 1)")
        << 1 << March << int(O::ListNotEmpty) << QStringList{} << QStringList{};
}

void TestEntry::copyFromPreviousMonth() {
    QFETCH(int, kp);
    QFETCH(QDate, month);
    QFETCH(int, outcome);
    QFETCH(QStringList, after);
    QFETCH(QStringList, positions);
    SessionFixture session;
    fillInstitution(dm->conn());
    runQuery(dm->conn(), QStringLiteral("insert into sprusl (usl,nm) values(7,'Методическая работа')"));
    // These rows feed single cases: December 2019 for the step into January 2020, and February for
    // key 1.
    runQuery(dm->conn(), QStringLiteral("insert into lsusl (kp,fd,usl) values(11,'2019-12-01',7)"));
    runQuery(dm->conn(), QStringLiteral("insert into lsusl (kp,fd,usl) values(1,'2019-02-01',1)"));
    // June: Дмитриев's imported row of 100 under position 2; May's service added by hand, without one.
    runQuery(dm->conn(),
             QStringLiteral("insert into lsusl (kp,fd,usl,k,kd) values(15,'2019-06-01',100,1,2)"));
    runQuery(dm->conn(), QStringLiteral("insert into lsusl (kp,fd,usl) values(15,'2019-05-01',1)"));
    // The cases give days such as 10 March, while the checks below need the first day to find the
    // rows.
    const QDate fd = EntryMonth::first(month);
    // Looks for the key between bars, as in "|13|". The personnel numbers stand between bars too,
    // but they start at 101 and cannot be taken for one of the keys used here. Someone not listed
    // before may stay unlisted: a copy without any position, as in January 2020, does not put him
    // on the list.
    const bool listedBefore = listRows(ServiceComposition::EmployeesSql, EntryFilter::employeeParams(fd, 0))
                                  .join(' ')
                                  .contains(QStringLiteral("|%1|").arg(kp));
    const ServiceComposition::CopyResult result =
        ServiceComposition(dm->conn()).copyFromPreviousMonth(kp, month);
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(composition(kp, fd), after);
    QCOMPARE(rows(QStringLiteral("select usl,kd from lsusl where kp=:kp and fd=:fd and usl<100 order by usl"),
                  {{"kp", kp}, {"fd", fd}}),
             positions);
    // An employee listed before a copy is listed after it.
    if (listedBefore)
        QVERIFY(listRows(ServiceComposition::EmployeesSql, EntryFilter::employeeParams(fd, 0))
                    .join(' ')
                    .contains(QStringLiteral("|%1|").arg(kp)));
}

void TestEntry::compositionWindowOpens() {
    SessionFixture session;
    fillInstitution(dm->conn());
    Tfmezpls w;
    w.load();
    // The window opens on the latest month, May 2019, where Андреев has service 5.
    QCOMPARE(w.windowTitle(), QStringLiteral("Ввод услуг"));
    // May holds a single composition row, so both grids have one line and show at once which month
    // was loaded. The filter's name is empty, as no subdivision is chosen yet.
    QCOMPARE(w.month(), May);
    QCOMPARE(w.dt1->text(), QStringLiteral("май 2019"));
    QCOMPARE(column(w.qryZpu, 0), QStringList{"11"});
    QCOMPARE(column(w.qryZpu1, 0), QStringList{"5"});
    QCOMPARE(column(w.qryZpu2, 0), (QStringList{"1", "2", "3", "4", "5"}));
    QCOMPARE(w.lekpn->text(), QString());

    leaveMonth(w.dt1, QStringLiteral("март 2019"));
    QCOMPARE(column(w.qryZpu, 1), (QStringList{"Андреев А.А.", "Борисова Б.Б.", "Васильев В.В."}));
    // Headings, models and grids are matched by position in the three arrays, so their order has
    // to stay the same.
    const QStringList headings[] = {
        {"Ф И О", "ТН", "Должность"}, {"Код услуги", "Наименование"}, {"Код", "Услуга"}};
    const QAbstractItemModel* models[] = {w.qryZpu, w.qryZpu1, w.qryZpu2};
    const KovGrid* grids[] = {w.grZpu, w.grZpu1, w.grZpu2};
    for (int g = 0; g < 3; ++g) {
        // Only visible columns are collected. The employee list also has the key in column 0,
        // which is hidden and so missing from the expected headings.
        QStringList shown;
        for (int c = 0; c < models[g]->columnCount(); ++c)
            if (!grids[g]->isColumnHidden(c))
                shown << models[g]->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(shown, headings[g]);
    }
    // The first employee is focused and his services shown.
    QCOMPARE(column(w.qryZpu1, 1), (QStringList{"Клубные формирования", "Массовые мероприятия"}));
    // Row 100 is in the table but not in the grid, which is why the window can call this list
    // empty and offer a copy for it.
    focusEmployee(w.employees, 13);
    QCOMPARE(w.qryZpu1->rowCount(), 0); // only the imported row of service 100

    const std::pair<QPushButton*, QStringList> buttons[] = {{w.badd, {"< ---", "Добавить"}},
                                                            {w.baddall, {"<< ---", "Добавить все услуги"}},
                                                            {w.bdel, {" --- >", "Удалить"}},
                                                            {w.bper, {"<>", "Перенести из прошлого месяца"}}};
    for (const auto& [button, texts] : buttons) {
        // Caption and tooltip are compared exactly, blanks included.
        QCOMPARE(button->text(), texts[0]);
        QCOMPARE(button->toolTip(), texts[1]);
        // isHidden() and not isVisible(): the window is never shown in this test, so isVisible()
        // would be false for all its children.
        QVERIFY(!button->isHidden());
    }
    QVERIFY(w.action(CommonAction::Cancel)->isEnabled());
}

// Typed as any day of March, the month is March: the list, the services and what is written.
void TestEntry::compositionMonthIsAMonth() {
    SessionFixture session;
    fillInstitution(dm->conn());
    ScriptedMessages messages;
    Tfmezpls w;
    w.load();
    leaveMonth(w.dt1, QStringLiteral("15.03.2019"));
    QCOMPARE(w.dt1->text(), QStringLiteral("март 2019"));
    QCOMPARE(w.month(), March);
    QCOMPARE(w.qryZpu->rowCount(), 3);
    focusEmployee(w.employees, 12);
    // Борисова starts with service 3. The first click adds 4 and the second adds 1, 2 and 5, so
    // both ways of writing are covered by one check of the dates.
    focusCode(w.grZpu2, 4);
    w.badd->click();
    w.baddall->click();
    QCOMPARE(composition(12), (QStringList{"1", "2", "3", "4", "5"}));
    // Looks at the whole table, not only at her rows. The fixture stores first days only, so any
    // other day could only come from the window.
    QCOMPARE(rows(QStringLiteral("select count(*) from lsusl where extract(day from fd)<>1")),
             QStringList{"0"});
    QVERIFY(messages.shown.isEmpty());
}

void TestEntry::refusedMonthKeepsTheMonth() {
    SessionFixture session;
    fillInstitution(dm->conn());
    ScriptedMessages messages;
    Tfmezpls w;
    w.load();
    // Moves away from May first. The month to be kept is then one that was entered, and falling
    // back to the opening month would be noticed.
    leaveMonth(w.dt1, QStringLiteral("03.2019"));
    leaveMonth(w.dt1, QStringLiteral("32.03.2019"));
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error).size(), 1);
    // The message names the month that stays in force, not the text that was refused.
    QVERIFY2(messages.texts().first().contains(QStringLiteral("март 2019")),
             qPrintable(messages.texts().first()));
    QCOMPARE(w.month(), March);
    QCOMPARE(w.dt1->text(), QStringLiteral("март 2019"));
    QCOMPARE(w.qryZpu->rowCount(), 3);
}

void TestEntry::cancelledPickerKeepsTheFilter() {
    SessionFixture session;
    fillInstitution(dm->conn());
    ScriptedMessages messages;
    // The same filter bar serves both windows, so the whole sequence runs once for each. The
    // pointers to the bar and to the list are all the rest of the loop needs.
    for (const bool hours : {false, true}) {
        std::unique_ptr<TfmAbstr> window;
        EntryFilterBar* filter;
        QSqlQueryModel* list;
        if (hours) {
            auto* w = new Tfmezpmt;
            window.reset(w);
            filter = w->filter;
            list = w->qryZpu;
            w->load();
        } else {
            auto* w = new Tfmezpls;
            window.reset(w);
            filter = w->filter;
            list = w->qryZpu;
            w->load();
        }
        leaveMonth(filter->dt1, QStringLiteral("03.2019"));
        // Three for the compositions and four for the hours, since Дмитриев has hours but no
        // position in March.
        const int everyone = list->rowCount();
        bool picking = false; // the list is opened to pick a row: it offers Continue
        // The picker stands in for the window that would otherwise open: it gets the record the
        // window would fill. Key1 is the chosen row and Key2 its owner.
        filter->picker = [&picking](TListParams& p) {
            picking = p.Picking;
            p.Key1 = 3;
            p.Key2 = 1;
            p.Text1 = QStringLiteral("Отдел Б");
        };
        filter->bkpn->click();
        QVERIFY(picking);
        QCOMPARE(filter->subdivision(), 3);
        QCOMPARE(filter->lekpn->text(), QStringLiteral("Отдел Б"));
        const QStringList ofB = column(list, 0);
        // Of department 3, Григорьева is in neither list: her service has no position, and she has
        // no hours. Дмитриев has only a payroll total, which is enough for the hours list.
        QCOMPARE(ofB, hours ? (QStringList{"13", "15"}) : QStringList{"13"});
        // Cancelled: the filter, its name and the list stay, also when the list is read again.
        filter->picker = [](TListParams&) {};
        // The picker leaves the record untouched, as closing the list without a choice does. The
        // bar has to see that nothing was picked and not take the empty record for a filter of 0,
        // which would list everyone.
        filter->bkpn->click();
        QCOMPARE(filter->subdivision(), 3);
        QCOMPARE(filter->lekpn->text(), QStringLiteral("Отдел Б"));
        QCOMPARE(column(list, 0), ofB);
        leaveMonth(filter->dt1, QStringLiteral("03.2019"));
        QCOMPARE(column(list, 0), ofB);
        // The whole institution lists everyone.
        filter->picker = [](TListParams& p) {
            p.Key1 = 1;
            p.Text1 = QStringLiteral("Учреждение");
        };
        filter->bkpn->click();
        // Subdivision 1 has employees only in its departments, yet the full count is back, as it
        // is with no filter.
        QCOMPARE(list->rowCount(), everyone);
    }
    QVERIFY(messages.shown.isEmpty());
}

void TestEntry::compositionWithoutFocusedKeyWritesNothing_data() {
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("button");
    // Stays 0 in the cases without employees, where the test moves to an empty month and focuses
    // nobody.
    QTest::addColumn<int>("employee"); // focused before
    for (const char* button : {"badd", "baddall", "bdel", "bper"})
        QTest::newRow(qPrintable(QStringLiteral("no employee, %1").arg(QLatin1String(button))))
            << "employees" << button << 0;
    QTest::newRow("no service, bdel") << "services"
                                      << "bdel" << 13;
    QTest::newRow("no dictionary, badd") << "dictionary"
                                         << "badd" << 11;
}

void TestEntry::compositionWithoutFocusedKeyWritesNothing() {
    QFETCH(QString, emptied);
    QFETCH(QString, button);
    QFETCH(int, employee);
    SessionFixture session;
    fillInstitution(dm->conn());
    ScriptedMessages messages;
    // Emptied before the window is created, because the dictionary is read when the window loads.
    if (emptied == QLatin1String("dictionary"))
        runQuery(dm->conn(), QStringLiteral("delete from sprusl where usl<100"));
    CompositionWindow cw;
    Tfmezpls& w = cw.w;
    if (emptied == QLatin1String("employees")) {
        leaveMonth(w.dt1, QStringLiteral("04.2019"));
        QCOMPARE(w.qryZpu->rowCount(), 0);
    } else {
        // Васильев fits the case without a service, as his March grid is empty; Андреев fits the
        // one without a dictionary, as he has services and only the code to add is missing.
        focusEmployee(w.employees, employee);
    }
    const QStringList before = allCompositions();
    QPushButton* b = button == QLatin1String("badd")      ? w.badd
                     : button == QLatin1String("baddall") ? w.baddall
                     : button == QLatin1String("bdel")    ? w.bdel
                                                          : w.bper;
    b->click();
    // Exactly one message, and the table as before: the button has to stop before it reaches the
    // database.
    QCOMPARE(messages.texts(), QStringList{NothingSelected});
    QCOMPARE(messages.shown.first().kind, ScriptedMessages::Kind::Error);
    QCOMPARE(allCompositions(), before);
}

void TestEntry::addAndRemoveInTheWindow() {
    SessionFixture session;
    fillInstitution(dm->conn());
    ScriptedMessages messages;
    CompositionWindow cw;
    Tfmezpls& w = cw.w;
    // The steps build on each other: 1 and 2 from the fixture, then 3 by the single button, then 4
    // and 5 by the other, then 2 is taken away.
    focusEmployee(w.employees, 11);
    focusCode(w.grZpu2, 3);
    w.badd->click();
    QCOMPARE(column(w.qryZpu1, 0), (QStringList{"1", "2", "3"}));
    // Again: nothing written, the grid as it was, no message.
    w.badd->click();
    QCOMPARE(column(w.qryZpu1, 0), (QStringList{"1", "2", "3"}));
    w.baddall->click();
    QCOMPARE(column(w.qryZpu1, 0), (QStringList{"1", "2", "3", "4", "5"})); // 5, his in May, too
    focusCode(w.grZpu1, 2);
    w.bdel->click();
    QCOMPARE(column(w.qryZpu1, 0), (QStringList{"1", "3", "4", "5"}));
    QCOMPARE(composition(11), (QStringList{"1", "3", "4", "5"}));
    // Several employees selected: the work is on the focused one.
    w.grZpu->selectAll();
    // NoUpdate moves the current row to Борисова and leaves the selection alone. Three rows are
    // then selected and one is current, which tells the two apart: only her composition gains
    // service 5.
    w.grZpu->selectionModel()->setCurrentIndex(w.qryZpu->index(rowOf(w.qryZpu, 0, 12), 1),
                                               QItemSelectionModel::NoUpdate);
    QCOMPARE(w.grZpu->selectionModel()->selectedRows().size(), 3);
    focusCode(w.grZpu2, 5);
    w.badd->click();
    QCOMPARE(composition(12), (QStringList{"3", "5"}));
    QCOMPARE(composition(11), (QStringList{"1", "3", "4", "5"}));
    QVERIFY(messages.shown.isEmpty());
}

void TestEntry::removingTheImportedRowTakesTheEmployeeOff() {
    SessionFixture session;
    fillInstitution(dm->conn());
    ScriptedMessages messages;
    CompositionWindow cw;
    Tfmezpls& w = cw.w;
    focusEmployee(w.employees, 12);
    QCOMPARE(column(w.qryZpu1, 0), QStringList{"3"});
    // No service was focused by hand, so the grid has to have a current row by itself after the
    // employee changes.
    w.bdel->click();
    QCOMPARE(w.qryZpu1->rowCount(), 0);
    // Still listed until the list is read again.
    QCOMPARE(column(w.qryZpu, 0), (QStringList{"11", "12", "13"}));
    // The month is the same as before. Leaving the field reads the list again even so, and
    // Борисова, whose only row with a position is gone, drops out.
    leaveMonth(w.dt1, QStringLiteral("март 2019"));
    QCOMPARE(column(w.qryZpu, 0), (QStringList{"11", "13"}));
    // Removing again with the service grid empty says so and deletes nothing.
    focusEmployee(w.employees, 13);
    // The row of 100 is not in the grid, so it cannot be removed this way and is still in the
    // table at the end.
    w.bdel->click();
    QCOMPARE(messages.texts(), QStringList{NothingSelected});
    QCOMPARE(composition(13), QStringList{"100"});
}

void TestEntry::copyInTheWindow() {
    SessionFixture session;
    fillInstitution(dm->conn());
    ScriptedMessages messages;
    CompositionWindow cw;
    Tfmezpls& w = cw.w;
    focusEmployee(w.employees, 13);
    w.bper->click();
    QVERIFY(messages.shown.isEmpty());
    // The services grid is read again by the button and shows the two copied ones without the row
    // of 100.
    QCOMPARE(column(w.qryZpu1, 0), (QStringList{"2", "5"}));
    // The second click finds the list filled by the first one, so it is refused with the window's
    // own message and copies nothing twice.
    w.bper->click();
    QCOMPARE(messages.texts(), QStringList{"Список услуг должен быть пуст!"});
    QCOMPARE(composition(13), (QStringList{"2", "5", "100"}));

    // Cleared so that the next comparison holds only what the following clicks show.
    messages.clear();
    focusEmployee(w.employees, 12);
    focusCode(w.grZpu1, 3);
    // Taking away her only March service makes the list empty, so the copy gets past that check
    // and fails on the next one: she has nothing in February.
    w.bdel->click();
    w.bper->click();
    QCOMPARE(messages.texts(), QStringList{"Нет данных за прошлый месяц!"});
    QCOMPARE(composition(12), QStringList{});
}

void TestEntry::databaseRefusalIsShown() {
    SessionFixture session;
    fillInstitution(dm->conn());
    // Service 4 lies in the middle of the codes Борисова still needs, 1, 2, 4 and 5.
    refuseInserts(session, QStringLiteral("lsusl"), 4);
    ScriptedMessages messages;
    CompositionWindow cw;
    Tfmezpls& w = cw.w;
    focusEmployee(w.employees, 12);
    w.baddall->click();
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error).size(), 1);
    QVERIFY2(messages.texts().first().contains(QStringLiteral("Строка отклонена базой")),
             qPrintable(messages.texts().first()));
    QCOMPARE(column(w.qryZpu1, 0), QStringList{"3"}); // re-read: nothing of the failed run
    // Adding the refused service alone shows a second error, so the window goes on working after
    // the first.
    focusCode(w.grZpu2, 4);
    w.badd->click();
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error).size(), 2);
    QCOMPARE(composition(12), QStringList{"3"});
}

void TestEntry::hoursEmployees() {
    SessionFixture session;
    fillInstitution(dm->conn());
    // The same two extra positions as in the test of the compositions: kd 2 makes a second line
    // for Андреев, and kd 3 shares its name with kd 1 and makes none.
    runQuery(dm->conn(), QStringLiteral("insert into lsusl (kp,fd,usl,k,kd) values(11,'2019-03-01',5,1,2)"));
    runQuery(dm->conn(), QStringLiteral("insert into sprkd (kd,nm) values(3,'Методист')"));
    runQuery(dm->conn(), QStringLiteral("insert into lsusl (kp,fd,usl,k,kd) values(11,'2019-03-01',4,1,3)"));
    QSqlQuery q =
        QueryGrid::run(dm->conn(), WorkedHours::EmployeesSql, EntryFilter::employeeParams(March, 0));
    QStringList listed;
    while (q.next())
        listed << q.value(0).toString() + QLatin1Char('/') + q.value(3).toString();
    // Дмитриев with only his payroll total is listed, without a position; Григорьева has no hours.
    QCOMPARE(listed, (QStringList{"11/Методист", "11/Хормейстер", "12/Хормейстер", "13/Методист", "15/"}));
}

void TestEntry::postInsertsThenUpdates() {
    SessionFixture session;
    fillInstitution(dm->conn());
    WorkedHours h(dm->conn());
    // Posted under 15 March and then under the 1st, yet the second call reports an update: both
    // mean the same row.
    QCOMPARE(h.post(12, QDate(2019, 3, 15), 3, 12.5), WorkedHours::Posted::Inserted);
    QCOMPARE(h.post(12, March, 3, 7.25), WorkedHours::Posted::Updated);
    // Zero hours are a value and keep the row; they do not delete it.
    QCOMPARE(h.post(12, March, 3, 0), WorkedHours::Posted::Updated);
    QCOMPARE(h.post(12, March, 100, 8), WorkedHours::Posted::Inserted);
    QCOMPARE(rows(QStringLiteral("select fd,usl,hoursd from mtusl where kp=12 order by usl")),
             (QStringList{"2019-03-01 3 0", "2019-03-01 100 8", "2019-03-01 101 168"}));
    // The total is the row of 101 and is not touched by the posts above. Where there is none, as
    // for Васильев with hours only under 100, the answer is an empty optional and not 0.
    QCOMPARE(h.payrollTotal(12, QDate(2019, 3, 31)), std::optional<double>(168));
    QCOMPARE(h.payrollTotal(13, March), std::nullopt);
}

void TestEntry::postRefusesWhatIsNoHours_data() {
    QTest::addColumn<int>("usl");
    QTest::addColumn<double>("hours");
    QTest::newRow("the payroll total") << 101 << 10.0;
    QTest::newRow("second time table") << 102 << 10.0;
    QTest::newRow("negative") << 1 << -1.0;
    // Not a number is neither below 0 nor above any limit, so simple comparisons let it through
    // and it needs a check of its own.
    QTest::newRow("not a number") << 1 << std::nan("");
    QTest::newRow("infinite") << 1 << std::numeric_limits<double>::infinity();
    // Finite, but the database's sums of it overflow.
    QTest::newRow("near the largest double") << 1 << 1.5e308;
}

void TestEntry::postRefusesWhatIsNoHours() {
    QFETCH(int, usl);
    QFETCH(double, hours);
    SessionFixture session;
    fillInstitution(dm->conn());
    const QStringList before = allHours();
    // The refusal has to come before anything is written, hence the comparison of the whole table
    // afterwards.
    QVERIFY_THROWS_EXCEPTION(KovError, WorkedHours(dm->conn()).post(11, March, usl, hours));
    QCOMPARE(allHours(), before);
}

void TestEntry::hoursWindowOpens() {
    SessionFixture session;
    fillInstitution(dm->conn());
    // Makes January a month with a payroll total and nothing else, for the opening month and for
    // the list read further down.
    runQuery(dm->conn(),
             QStringLiteral("insert into mtusl (kp,fd,usl,hoursd) values(11,'2019-01-01',101,120)"));
    ScriptedMessages messages;
    Tfmezpmt w;
    QAbstractItemModelTester tester(w.qryZpu1);
    w.load();
    QCOMPARE(w.windowTitle(), QStringLiteral("Ввод отработанных часов"));
    // The latest month with hours, March 2019 (a payroll total alone, as in January, is none).
    QCOMPARE(w.month(), March);
    QCOMPARE(w.dt1->text(), QStringLiteral("март 2019"));
    // Both totals are shown for comparison only: one is loaded, the other follows from the hours
    // per service.
    QVERIFY(w.ezch->isReadOnly());
    QVERIFY(w.ezchu->isReadOnly());

    // January is passed over when the window opens, but typed by hand it lists Андреев with his
    // total, so the list takes payroll totals and the opening month does not.
    leaveMonth(w.dt1, QStringLiteral("01.2019"));
    QCOMPARE(column(w.qryZpu, 0), QStringList{"11"});
    QCOMPARE(w.ezch->text(), QStringLiteral("120,00"));

    leaveMonth(w.dt1, QStringLiteral("03.2019"));
    QCOMPARE(column(w.qryZpu, 1),
             (QStringList{"Андреев А.А.", "Борисова Б.Б.", "Васильев В.В.", "Дмитриев Д.Д."}));
    QStringList headings;
    for (int c = 0; c < w.qryZpu1->columnCount(); ++c)
        headings << w.qryZpu1->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headings, (QStringList{"Код услуги", "Название", "Часы"}));
    // Every service below 101, the employee's hours where he has them; 100 named though its row is not.
    QCOMPARE(column(w.qryZpu1, 0), (QStringList{"1", "2", "3", "4", "5", "100"}));
    QCOMPARE(column(w.qryZpu1, 1).last(), QStringLiteral("Без услуги"));
    // Empty cells are nulls, not zeros: a service without a row in the table looks different from
    // one with 0 hours.
    QCOMPARE(column(w.qryZpu1, 2), (QStringList{"80", "", "", "", "", ""}));
    // An employee with only his payroll total: every service, all empty.
    focusEmployee(w.employees, 15);
    QCOMPARE(column(w.qryZpu1, 0), (QStringList{"1", "2", "3", "4", "5", "100"}));
    QCOMPARE(column(w.qryZpu1, 2), (QStringList{"", "", "", "", "", ""}));
    QCOMPARE(w.ezch->text(), QStringLiteral("160,00"));
    QVERIFY(messages.shown.isEmpty());
}

// Beside the payroll total, the running total of the hours per service; leaving an employee whose typed
// hours then differ from his total warns, and keeps what was typed.
void TestEntry::hoursPerServiceBesideTheTotal() {
    SessionFixture session;
    fillInstitution(dm->conn());
    ScriptedMessages messages;
    HoursWindow hw;
    Tfmezpmt& w = hw.w;
    focusEmployee(w.employees, 11);
    QCOMPARE(w.ezch->text(), QStringLiteral("167,50"));
    QCOMPARE(w.ezchu->text(), QStringLiteral("80,00"));
    // The warning depends on something having been typed for this employee, so merely walking
    // through the list stays quiet.
    focusEmployee(w.employees, 12); // nothing typed: no warning, though 80 is not 167.5
    QVERIFY(messages.shown.isEmpty());

    focusEmployee(w.employees, 11);
    // 80 and 87.5 make 167.5, exactly the payroll total.
    QVERIFY(hw.type(2, QStringLiteral("87,5")));
    processQueued();
    QCOMPARE(w.ezchu->text(), QStringLiteral("167,50"));
    focusEmployee(w.employees, 12); // they agree
    QVERIFY(messages.shown.isEmpty());

    focusEmployee(w.employees, 11);
    // Typing 80 over 87.5 brings the sum to 80 + 80 = 160. The 40 hours under 100 are stored but
    // not added, which leaves the difference of 7.50 in the message.
    QVERIFY(hw.type(2, QStringLiteral("80")));
    QVERIFY(hw.type(100, QStringLiteral("40"))); // hours without a service are no hours per service
    processQueued();
    QCOMPARE(w.ezchu->text(), QStringLiteral("160,00"));
    focusEmployee(w.employees, 12);
    QCOMPARE(
        messages.texts(ScriptedMessages::Kind::Information),
        QStringList{QStringLiteral("Андреев А.А.: по услугам введено 160,00 ч, загружено 167,50 ч. Разница "
                                   "7,50 ч в расчет не войдет или будет учтена сверх загруженного.")});
    // Leaving with a difference undoes nothing: all typed values are in the table and the payroll
    // total is unchanged.
    QCOMPARE(
        rows(QStringLiteral("select usl,hoursd from mtusl where kp=11 and fd='2019-03-01' order by usl")),
        (QStringList{"1 80", "2 80", "100 40", "101 167.5"}));
    // For the amounts 0 and 160 there is no text, so no warning either, although they differ.
    QCOMPARE(Tfmezpmt::mismatchText(QStringLiteral("А"), 0, 160), QString());
}

// Enter on an employee in the picker filters to his subdivision, with its name.
void TestEntry::pickedEmployeeFiltersToHisSubdivision() {
    SessionFixture session;
    fillInstitution(dm->conn());
    ScriptedMessages messages;
    Tfmezpls w;
    w.load();
    leaveMonth(w.dt1, QStringLiteral("03.2019"));
    w.filter->picker = [](TListParams& p) {
        // The record names an employee in Key1 and his department in Key2. The bar has to filter
        // on the department and find its name itself, since Text1 holds only the employee's.
        p.Key1 = 12;
        p.Key2 = 2;
        p.Text1 = QStringLiteral("Борисова Б.Б.");
    };
    w.filter->bkpn->click();
    QCOMPARE(w.filter->subdivision(), 2);
    QCOMPARE(w.filter->lekpn->text(), QStringLiteral("Отдел А"));
    QCOMPARE(column(w.qryZpu, 0), (QStringList{"11", "12"}));
    QVERIFY(messages.shown.isEmpty());
}

void TestEntry::payrollTotalFollowsTheEmployee() {
    SessionFixture session;
    fillInstitution(dm->conn());
    HoursWindow hw;
    Tfmezpmt& w = hw.w;
    focusEmployee(w.employees, 11);
    QCOMPARE(w.ezch->text(), QStringLiteral("167,50"));
    focusEmployee(w.employees, 12);
    QCOMPARE(w.ezch->text(), QStringLiteral("168,00"));
    focusEmployee(w.employees, 13); // no payroll total
    // A missing total is shown as zero hours here, while payrollTotal() keeps the two apart.
    QCOMPARE(w.ezch->text(), QStringLiteral("0,00"));
    // The thousands are set off by a no-break space, U+00A0; an ordinary blank in the expected
    // text would not match.
    QCOMPARE(Tfmezpmt::totalText(1234.75), QStringLiteral("1\u00A0234,75"));
    // April has no employees, and the total of the last one shown must not stay behind.
    leaveMonth(w.dt1, QStringLiteral("04.2019"));
    QCOMPARE(w.ezch->text(), QStringLiteral("0,00"));
}

void TestEntry::typedHoursAreWritten() {
    SessionFixture session;
    fillInstitution(dm->conn());
    ScriptedMessages messages;
    HoursWindow hw;
    focusEmployee(hw.w.employees, 12);
    // Typed with a comma, stored as the number 12.5. The row is in the table directly after the
    // call, before any queued event has run.
    QVERIFY(hw.type(2, QStringLiteral("12,5")));
    QCOMPARE(
        rows(QStringLiteral("select usl,hoursd from mtusl where kp=12 and fd='2019-03-01' order by usl")),
        (QStringList{"2 12.5", "101 168"}));
    QVERIFY(hw.type(2, QStringLiteral("7.25")));
    // Blanks around the number are ignored, and 100 takes hours like any service.
    QVERIFY(hw.type(100, QStringLiteral(" 144 ")));
    // In all 151.25 against a payroll total of 168: accepted silently.
    QCOMPARE(
        rows(QStringLiteral("select usl,hoursd from mtusl where kp=12 and fd='2019-03-01' order by usl")),
        (QStringList{"2 7.25", "100 144", "101 168"}));
    // Cleared: 0 is written, the row stays.
    QVERIFY(hw.type(2, QString()));
    // An emptied cell is not a null in the table. The cell shows 0 as well, in line with what was
    // written.
    QCOMPARE(rows(QStringLiteral("select hoursd from mtusl where kp=12 and usl=2")), QStringList{"0"});
    QCOMPARE(hw.shown(2).toDouble(), 0.0);
    processQueued();
    QVERIFY(messages.shown.isEmpty());
    // The stored values come back when the employee is focused again.
    focusEmployee(hw.w.employees, 11);
    focusEmployee(hw.w.employees, 12);
    QCOMPARE(column(hw.w.qryZpu1, 2), (QStringList{"", "0", "", "", "", "144"}));
}

void TestEntry::hoursMustBeNumbers_data() {
    QTest::addColumn<QString>("typed");
    // The second column is compared as text with what the table returns, except for the word
    // "refused", which selects the other branch of the test.
    QTest::addColumn<QString>(
        "stored"); // hours of service 1 afterwards, "refused" when the entry was refused
    QTest::newRow("comma") << "12,5"
                           << "12.5";
    QTest::newRow("point") << "12.5"
                           << "12.5";
    QTest::newRow("whole") << "7"
                           << "7";
    QTest::newRow("emptied") << ""
                             << "0";
    // The refused forms include some that a plain conversion to double would accept, such as "-3"
    // and "1e3". The entry is thus checked more strictly than for being a number.
    QTest::newRow("letters") << "abc"
                             << "refused";
    QTest::newRow("negative") << "-3"
                              << "refused";
    QTest::newRow("three decimals") << "1,234"
                                    << "refused";
    QTest::newRow("two separators") << "1,2.3"
                                    << "refused";
    QTest::newRow("exponent") << "1e3"
                              << "refused";
}

void TestEntry::hoursMustBeNumbers() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    SessionFixture session;
    fillInstitution(dm->conn());
    ScriptedMessages messages;
    HoursWindow hw;
    focusEmployee(hw.w.employees, 11);
    const QStringList before = allHours();
    // Everything below depends on this: whether setData succeeds, what the table holds and whether
    // a message appears.
    const bool refused = stored == QLatin1String("refused");
    QCOMPARE(hw.type(1, typed), !refused);
    processQueued();
    if (refused) {
        QCOMPARE(allHours(), before);
        // After a refused text the cell shows the stored 80 again. This differs from a refusal by
        // the database, where the typed value stays.
        QCOMPARE(hw.shown(1).toDouble(), 80.0);
        QCOMPARE(messages.texts(ScriptedMessages::Kind::Error).size(), 1);
        QVERIFY2(messages.texts().first().contains(QStringLiteral("не число часов")),
                 qPrintable(messages.texts().first()));
    } else {
        QCOMPARE(rows(QStringLiteral("select hoursd from mtusl where kp=11 and fd='2019-03-01' and usl=1")),
                 QStringList{stored});
        QVERIFY(messages.shown.isEmpty());
    }
}

void TestEntry::codeColumnIsReadOnly() {
    SessionFixture session;
    fillInstitution(dm->conn());
    HoursWindow hw;
    focusEmployee(hw.w.employees, 11);
    const QStringList before = allHours();
    // Code and name are protected twice: the flags keep the grid from opening an editor, and
    // setData turns a direct call down as well.
    for (int c = 0; c < 2; ++c) {
        const QModelIndex cell = hw.w.qryZpu1->index(1, c);
        QVERIFY(!(cell.flags() & Qt::ItemIsEditable));
        QVERIFY(!hw.w.qryZpu1->setData(cell, QStringLiteral("4"), Qt::EditRole));
    }
    QVERIFY(hw.w.qryZpu1->index(1, 2).flags() & Qt::ItemIsEditable);
    QCOMPARE(column(hw.w.qryZpu1, 0), (QStringList{"1", "2", "3", "4", "5", "100"}));
    QCOMPARE(allHours(), before);
}

void TestEntry::hoursWithoutEmployeeWriteNothing() {
    SessionFixture session;
    fillInstitution(dm->conn());
    ScriptedMessages messages;
    HoursWindow hw;
    leaveMonth(hw.w.dt1, QStringLiteral("апрель 2019"));
    QCOMPARE(hw.w.qryZpu->rowCount(), 0);
    // The services are listed without an employee too, so there are cells to type into, and the
    // window has to catch the missing key when a value arrives.
    QCOMPARE(column(hw.w.qryZpu1, 0), (QStringList{"1", "2", "3", "4", "5", "100"}));
    const QStringList before = allHours();
    // The result is left unchecked. What counts is the message, the unchanged table and the cell
    // being null again, not 0.
    hw.type(1, QStringLiteral("8"));
    processQueued();
    QCOMPARE(messages.texts(), QStringList{NothingSelected});
    QCOMPARE(allHours(), before);
    QVERIFY(hw.shown(1).isNull()); // the typed value is gone again
}

// The database refuses the row: its message is shown, the cell keeps what was typed, and the stored
// value comes back with the employee.
void TestEntry::refusedHoursKeepTheTypedValue() {
    SessionFixture session;
    fillInstitution(dm->conn());
    refuseInserts(session, QStringLiteral("mtusl"), 1);
    ScriptedMessages messages;
    HoursWindow hw;
    focusEmployee(hw.w.employees, 11);
    // setData returns true although the database refused the row, because the model keeps the
    // entry and the error is reported by a message.
    QVERIFY(hw.type(1, QStringLiteral("90")));
    processQueued();
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error).size(), 1);
    QVERIFY2(messages.texts().first().contains(QStringLiteral("Строка отклонена базой")),
             qPrintable(messages.texts().first()));
    QCOMPARE(hw.shown(1).toDouble(), 90.0);
    // Table and cell differ at this point: 80 is stored, 90 is shown.
    QCOMPARE(rows(QStringLiteral("select hoursd from mtusl where kp=11 and usl=1")), QStringList{"80"});
    // The grid is read again only when the employee changes, so one step away and back brings the
    // stored value into the cell.
    focusEmployee(hw.w.employees, 12);
    focusEmployee(hw.w.employees, 11);
    QCOMPARE(hw.shown(1).toDouble(), 80.0);
}

void TestEntry::hoursMonthIsAMonth() {
    SessionFixture session;
    fillInstitution(dm->conn());
    ScriptedMessages messages;
    HoursWindow hw;
    leaveMonth(hw.w.dt1, QStringLiteral("20.03.2019"));
    QCOMPARE(hw.w.dt1->text(), QStringLiteral("март 2019"));
    QCOMPARE(hw.w.qryZpu->rowCount(), 4);
    focusEmployee(hw.w.employees, 15);
    // Equals Дмитриев's payroll total of 160. Any other number would set off the warning when he
    // is left below, and the last check expects no message.
    QVERIFY(hw.type(3, QStringLiteral("160")));
    QCOMPARE(rows(QStringLiteral("select fd,hoursd from mtusl where kp=15 and usl=3")),
             QStringList{"2019-03-01 160"});
    // Up and Down step the month; the list follows when the field is left.
    QTest::keyClick(hw.w.dt1, Qt::Key_Down);
    QCOMPARE(hw.w.dt1->text(), QStringLiteral("февраль 2019"));
    QCOMPARE(hw.w.qryZpu->rowCount(), 4);
    leaveMonth(hw.w.dt1, hw.w.dt1->text());
    // There are no hours in February, so the list is empty once the field is left.
    QCOMPARE(hw.w.qryZpu->rowCount(), 0);
    processQueued();
    QVERIFY(messages.shown.isEmpty());
}

// Supplies main() with an application object, which the widgets need. The moc file included after
// it is required because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestEntry)
#include "test_entry.moc"
